// What the game asked of an ad SDK stand-in, in order: one entry per operation call, with its
// argument written as text ("" when it has none). Tests read it to check what an adapter did.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct SdkCall {
    std::string name;
    std::string argument;
    bool operator==(const SdkCall&) const = default;
};

class CallJournal {
  public:
    void Add(std::string name, std::string argument = {}) {
        calls.push_back(SdkCall{std::move(name), std::move(argument)});
    }
    const std::vector<SdkCall>& All() const { return calls; }
    size_t Count(std::string_view name) const {
        return static_cast<size_t>(std::count_if(
            calls.begin(), calls.end(), [name](const SdkCall& c) { return c.name == name; }));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const SdkCall& c : calls) names.push_back(c.name);
        return names;
    }
    void Clear() { calls.clear(); }

  private:
    std::vector<SdkCall> calls;
};

}  // namespace sdk
