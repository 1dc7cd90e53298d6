// The five screen forms as written into the program: header flags, and per field its flags,
// attribute (the colour set; start-up assigns the adapter's set), row, column and text.
#include "screen/forms.h"
#include "screen/screen.h"

namespace vardex {

namespace {

// Builds five forms, each function returning a fresh one by value from a list of field entries.
// Forms in forms.h starts from these copies, and the assignment code in forms.cpp builds them
// again to read each field's role out of its attribute. Stored order is therefore a contract: the
// field numbers in forms.h count from 1 down these lists. The position, command and size forms do
// not clear the screen, so their rows and columns are chosen to fit over what the frame form has
// drawn.
constexpr uint8_t kNormal = kColourAttributes.normal;
// AttributeOfRole recognises a role by comparing values, so bright, key label and normal must stay
// three different bytes. 1Fh here becomes 0Fh on the monochrome adapter.
constexpr uint8_t kBright = kColourAttributes.bright;
// 64h here becomes 70h, inverse video, on the monochrome adapter.
constexpr uint8_t kKeyLabel = kColourAttributes.keyLabel;

constexpr uint8_t kText = kOutputOnly;
// Both bits together give 42h: a field that takes no typing and also carries the monochrome
// reverse flag.
constexpr uint8_t kLabel = kOutputOnly | kMonoReverse;

}  // namespace

// The forms are drawn screens: their columns stay lined up as written.
// clang-format off
ScreenForm MakeFrameForm() {
  // Clearing first makes this the form to show before the others, as ShowHelp does. Field 2 is 29
  // blanks for the file name (columns 9 to 37), and field 3 fills columns 39 to 80. The question
  // marks in field 3 start at text positions 14 and 37, which kLineTotalAt and kWidthTotalAt
  // repeat, so a change to this text must change them too.
  return ScreenForm(kShowFields | kClearBefore,
                    {
                        {kText,  kBright,   1,  1,  "VARDEX"                                    },
                        {kText,  kNormal,   1,  9,  "                             "             },
                        {kText,  kNormal,   1,  39, "Line       of ?????; Column       of ?????"},
                        {kText,  kBright,   2,  1,  "COMMAND ==>"                               },
                        {kText,  kNormal,   25, 1,  "1"                                         },
                        {kLabel, kKeyLabel, 25, 2,  "TOP"                                       },
                        {kText,  kNormal,   25, 8,  "2"                                         },
                        {kLabel, kKeyLabel, 25, 9,  "BOTTOM"                                    },
                        {kText,  kNormal,   25, 18, "3"                                         },
                        {kLabel, kKeyLabel, 25, 19, "LEFT"                                      },
                        {kText,  kNormal,   25, 26, "4"                                         },
                        {kLabel, kKeyLabel, 25, 27, "RIGHT"                                     },
                        {kText,  kNormal,   25, 35, "5"                                         },
                        {kLabel, kKeyLabel, 25, 36, "RCMD"                                      },
                        {kText,  kNormal,   25, 43, "6"                                         },
                        {kText,  kNormal,   25, 44, "    "                                      },
                        {kText,  kNormal,   25, 51, "7"                                         },
                        {kLabel, kKeyLabel, 25, 52, "HELP"                                      },
                        {kText,  kNormal,   25, 59, "8"                                         },
                        {kText,  kNormal,   25, 67, "9"                                         },
                        {kLabel, kKeyLabel, 25, 68, "RFIND"                                     },
                        {kText,  kNormal,   25, 76, "10"                                        },
                        {kLabel, kKeyLabel, 25, 78, "END"                                       },
  });
}

// The two numbers land in the gaps of the frame's position field, which starts at column 39:
// column 44 is its text position 5, after "Line ", and column 67 is position 28, after "Column ".
ScreenForm MakePosForm() {
  // Without kClearBefore the words and totals around the two numbers stay on the screen.
  return ScreenForm(kShowFields, {
                                     {kText, kNormal, 1, 44, "?????"},
                                     {kText, kNormal, 1, 67, "?????"},
  });
}

// Field 1 has no kOutputOnly flag, which makes it the one field open to typing: 40 characters from
// column 13, behind the frame's "COMMAND ==>". The message field ends at column 80, and the page
// label starts at column 60, right after the frame's "8".
ScreenForm MakeCmdForm() {
  // Bits 10h and 04h of the header mean nothing to the engine; they are kept as written.
  return ScreenForm(kShowFields | 0x10 | kTakeInput | 0x04 | kBiosKeyboard,
                    {
                        {0,      kNormal,   2,  13, "                                        "},
                        {kText,  kBright,   2,  56, "                         "               },
                        {kLabel, kKeyLabel, 25, 60, "PAGE"                                    },
  });
}

// The text is 42 characters from column 39, exactly the cells of the frame's position field, so
// showing it leaves nothing of the line and column display. The size goes in at text position 25,
// kFileSizeAt, which is screen column 64.
ScreenForm MakeSizeForm() {
  return ScreenForm(kShowFields,
                    {
                        {kText, kNormal, 1, 39, "            File size is        Bytes     "},
  });
}

// Every field is output only, yet the header takes input: that is what makes the engine wait for
// the key that ends the help. AssignFormAttributes leaves this form out; ShowHelp assigns its
// attributes each time, just before showing it. A field is as long as its text, so rewording a
// line also changes the form's size, which must stay within ScreenForm::kCapacity.
ScreenForm MakeHelpForm() {
  // Bit 10h of the header means nothing to the engine; it is kept as written.
  return ScreenForm(
      kShowFields | kClearBefore | 0x10 | kTakeInput | kBiosKeyboard,
      {
          {kText, kBright, 1,  24, "VARDEX"                                                   },
          {kText, kNormal, 1,  32, kVersionText                                               },
          {kText, kNormal, 3,  2,  "Command line parameters:"                                 },
          {kText, kNormal, 5,  4,
           "/sss....          :Initate search for a string (alternate command is F)"          },
          {kText, kNormal, 6,  4,  "'hxhxhx....       :Initate search for hex string hxhx...."},
          {kText, kNormal, 7,  4,
           "Tabs on | off     :Expand/don't expand tabs (initial value is on)"                },
          {kText, kNormal, 8,  4,  "Hex on | off      :Hexadecimal display option"            },
          {kText, kNormal, 9,  4,
           "                  :Case u = disregard case on finds (initial value)"              },
          {kText, kNormal, 10, 4,  "Case u | m | ?    :Case m = exact case on finds"          },
          {kText, kNormal, 11, 4,  "                  :Case ? = show current case setting"    },
          {kText, kNormal, 12, 4,  "Down  nnnnn       :Scroll down nnnnn lines"               },
          {kText, kNormal, 13, 4,  "Up    nnnnn       :Scroll up nnnnn lines"                 },
          {kText, kNormal, 14, 4,  "Left  nnnnn       :Scroll left nnnnn columns"             },
          {kText, kNormal, 15, 4,  "Right nnnnn       :Scroll right nnnnn columns"            },
          {kText, kNormal, 16, 4,  "nnnnn             :Scroll vertically to line number nnnnn"},
          {kText, kNormal, 17, 4,  "Next              :Process next 64K of file"              },
          {kText, kNormal, 18, 4,
           "Xlat prt | off    :Translate characters for PrtSc (hex display only)"             },
          {kText, kNormal, 19, 4,  "?                 :Retrieve last command"                 },
          {kText, kNormal, 20, 4,  "=                 :Execute last command"                  },
          {kText, kNormal, 22, 4,  "Only the first character of the command is required."     },
          {kText, kNormal, 23, 4,
           "Note: F8 toggles the scroll amount between half and full windows."                },
          {kText, kNormal, 25, 1,  "Press any key to continue."                               },
  });
}
// clang-format on

}  // namespace vardex
