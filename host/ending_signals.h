// The signals that end a program while it has the terminal in a mode of
// its own (raw keys, colours): the terminal must get its state back first.
#pragma once

// From now on, every signal whose default action ends the program and that
// was not ignored when it started (as SIGPIPE and SIGXFSZ are, by
// process_start) first calls `restore`, which may use only what a signal
// handler may, and then ends the program the way that signal does. `keep`
// (0 for none) is left to the caller: icopik's Ctrl+C is its break key.
// Calling it again replaces `restore`.
void catch_ending_signals(void (*restore)(), int keep);

// On those same signals (and, on Windows, console events), `cleanup` runs
// too, before `restore`, under the same rules: icopik removes there the
// files it created and never wrote, as its other endings do.
void clean_up_on_ending_signals(void (*cleanup)());
