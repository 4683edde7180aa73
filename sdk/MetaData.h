// A set of key-value texts under a category, handed to the video-ads stand-in (for example the
// category "gdpr" with "consent" = "true"). Setting a key again replaces its value.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace sdk {

class MetaData {
  public:
    explicit MetaData(std::string category) : name(std::move(category)) {}
    const std::string& Category() const { return name; }
    void Set(const std::string& key, std::string value) { values[key] = std::move(value); }
    std::optional<std::string> Get(const std::string& key) const {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    const std::map<std::string, std::string>& Values() const { return values; }

  private:
    std::string name;
    std::map<std::string, std::string> values;
};

}  // namespace sdk
