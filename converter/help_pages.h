// The two help pages shown when the converter is run without arguments.
#pragma once

// Shows both pages, each behind a key prompt, or, without `pauses` (asked
// for with --help), one after the other with no prompt.
void show_help_pages(bool pauses);
