// The two help pages shown when the converter is run without arguments.
#pragma once

// Shows both pages, each behind a key prompt.
void show_help_pages();
