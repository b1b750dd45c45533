// The worked examples of the WPG and TIFF formats: a tiny ART picture and
// the exact file each writer makes of it, shared by the writer tests and the
// tests that run pubcvt itself.
#pragma once

// 10 x 3 pixels: a white row, a white row, a black row.
constexpr char WPG_EXAMPLE_ART_ROWS[] = "FF FF FF FF 00 00";
constexpr char WPG_EXAMPLE_FILE[] =
    "FF 57 50 43 10 00 00 00 01 16 01 00 00 00 00 00 "  // prefix
    "0F 06 01 00 A6 00 32 00 "                          // start record: 10 x 3 pixels at 72 ppi in 1/1200 inch
    "0B FF 00 80 11 00 0A 00 03 00 01 00 48 00 48 00 "  // bitmap record head and header
    "80 02 00 01 02 00 3F "                             // a white row, repeated once, a black row
    "10 00";                                            // end record

// 10 x 2 pixels; the TIFF file is 154 bytes: its first 22 and its last 20.
constexpr char TIFF_EXAMPLE_ART_ROWS[] = "00 3F FF FF";
constexpr unsigned TIFF_EXAMPLE_SIZE = 154;
constexpr char TIFF_EXAMPLE_START[] = "49 49 2A 00 08 00 00 00 0A 00 FF 00 03 00 01 00 00 00 01 00 00 00";
constexpr char TIFF_EXAMPLE_END[] = "FF C0 00 00 48 00 00 00 01 00 00 00 48 00 00 00 01 00 00 00";
