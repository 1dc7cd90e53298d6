// The floor of bench/side_by_side.sh: a pager that does nothing but what every pager must, so
// that the table shows how far the real programs are from it. It reads the start of a file once,
// and answers each key with one read(2) of the key and one write(2) of a whole 80x25 page, the
// next 25 lines of that start (from its beginning again after the last). No terminal
// description, no colours, no decoding: 'q' anywhere in what was read ends it.
//   vardex_floor_pager FILE
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <string>

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr std::size_t kStartBytes = 65520;

bool WriteAll(const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// One page from line offset `from` of text: each row placed with its own cursor address, cut or
// blank-filled to the width, as a full-screen program repaints a changed page. Returns where the
// next page starts.
std::size_t Page(const std::string& text, std::size_t from, std::string& out) {
  out.clear();
  std::size_t at = from;
  for (int row = 0; row < kRows; ++row) {
    out += "\033[" + std::to_string(row + 1) + ";1H";
    int column = 0;
    while (at < text.size() && text[at] != '\n') {
      const char c = text[at++];
      if (column < kColumns) {
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '.' : c;
        ++column;
      }
    }
    if (at < text.size()) ++at;  // the line feed
    out.append(static_cast<std::size_t>(kColumns - column), ' ');
    if (at >= text.size()) at = 0;
  }
  return at;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  std::string text(kStartBytes, '\0');
  const ssize_t length = ::read(fd, text.data(), text.size());
  ::close(fd);
  if (length < 0) return 1;
  text.resize(static_cast<std::size_t>(length));

  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
  termios raw = saved;
  ::cfmakeraw(&raw);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  std::string out;
  std::size_t next = Page(text, 0, out);
  bool running = WriteAll("\033[?1049h" + out);
  std::array<char, 256> keys{};
  while (running) {
    const ssize_t n = ::read(STDIN_FILENO, keys.data(), keys.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) running = running && keys[static_cast<std::size_t>(i)] != 'q';
    if (!running) break;
    next = Page(text, next, out);
    running = WriteAll(out);
  }
  WriteAll("\033[?1049l");
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
