// What the ring says: the help and version texts on standard output, and "vardex: ..." lines
// on standard error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vardex {

// The Linux usage line, what vardex does, its options and keys.
std::string HelpText();
std::string VersionText();  // "vardex 1.00"

// The message of a second file and more on the command line.
std::string IgnoredFilesMessage(const std::vector<std::string>& ignored);
// A name or option inside a message, quoted, with control characters shown as '?' (C0, DEL,
// C1 as UTF-8, and the bytes 80h-9Fh on their own), so that nothing typed on the command line
// reaches the terminal as a control sequence.
std::string Quoted(std::string_view text);

// The message of a file that goes on past the farthest byte the viewer reaches.
std::string NotAllShownMessage(std::string_view file);

// "vardex: message" and a new line.
std::string ComplaintLine(const std::string& message);
// The complaint line on standard error.
void Complain(const std::string& message);
// Complain, then how to find the right usage.
void ComplainOfUsage(const std::string& message);

}  // namespace vardex
