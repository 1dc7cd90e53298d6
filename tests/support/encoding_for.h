// The C library's character encoding (LC_CTYPE) for the time of a test, put back after it.
#pragma once

#include <clocale>
#include <string>

namespace vardex {

class EncodingFor {
 public:
  explicit EncodingFor(const char* locale) : before_(std::setlocale(LC_CTYPE, nullptr)) {
    std::setlocale(LC_CTYPE, locale);
  }
  ~EncodingFor() { std::setlocale(LC_CTYPE, before_.c_str()); }
  EncodingFor(const EncodingFor&) = delete;
  EncodingFor& operator=(const EncodingFor&) = delete;

 private:
  std::string before_;
};

}  // namespace vardex
