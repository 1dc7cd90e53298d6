// The texts of the message area: exactly 25 characters each, right-aligned by leading blanks.
#pragma once

namespace vardex {

// The leading blanks are part of each text: here one blank plus 24 characters makes 25, so a
// reworded text needs its padding recounted.
inline constexpr char kParameterNotRecognized[] = " Parameter not recognized";
inline constexpr char kCommandNotRecognized[] = "   Command not recognized";
inline constexpr char kParameterMissing[] = "        Parameter missing";
inline constexpr char kInvalidParameter[] = "        Invalid parameter";
inline constexpr char kEntireFileRead[] = "Entire file has been read";
inline constexpr char kInvalidInThisMode[] = "     Invalid in this mode";
inline constexpr char kNoFindString[] = "   No find string entered";
inline constexpr char kStringNotFound[] = "         String not found";
// ReadPortion picks this when more data follows a portion read into a full-size buffer, and the
// next text once storageReduced is set.
inline constexpr char kFileExceeds64K[] = "Warning: file exceeds 64K";
inline constexpr char kFileLargerThanStorage[] = " File larger than storage";

// 26 is 25 characters plus the terminating NUL. The check works because these are arrays, not
// pointers; a new text must be added here by hand.
static_assert(sizeof(kParameterNotRecognized) == 26 && sizeof(kCommandNotRecognized) == 26 &&
              sizeof(kParameterMissing) == 26 && sizeof(kInvalidParameter) == 26 &&
              sizeof(kEntireFileRead) == 26 && sizeof(kInvalidInThisMode) == 26 &&
              sizeof(kNoFindString) == 26 && sizeof(kStringNotFound) == 26 &&
              sizeof(kFileExceeds64K) == 26 && sizeof(kFileLargerThanStorage) == 26);

}  // namespace vardex
