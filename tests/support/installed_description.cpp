// Reading a description from the database and putting the current one back.
#include "support/installed_description.h"

#include <utility>

namespace vardex {

std::optional<Description> InstalledDescription(const char* type) {
  LoadedDescription before = ExchangeDescription({});
  std::optional<Description> description;
  if (LoadDescription(type)) description = CurrentDescription();
  ExchangeDescription(std::move(before));
  return description;
}

}  // namespace vardex
