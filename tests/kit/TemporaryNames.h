// The names a save tries for its temporary file, scripted for a test: the random source gives the
// listed values in turn, then the last one again and again, so a test can take those names first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/StringList.h"

class TScriptedTemporaryNames {
public:
    explicit TScriptedTemporaryNames(std::initializer_list<std::uint64_t> values) : FValues(values) {
        FOld = SetTemporaryNameRandom([this] {
            const std::uint64_t value = FValues[FNext];
            if (FNext + 1 < FValues.size()) ++FNext;
            return value;
        });
    }
    TScriptedTemporaryNames(const TScriptedTemporaryNames&) = delete;
    TScriptedTemporaryNames& operator=(const TScriptedTemporaryNames&) = delete;
    ~TScriptedTemporaryNames() { SetTemporaryNameRandom(std::move(FOld)); }

    // The name the value at `index` gives for saves of fileName, without drawing from the script.
    std::string Name(const std::string& fileName, std::size_t index) const {
        const TRandomBits own = SetTemporaryNameRandom([value = FValues[index]] { return value; });
        std::string name = SaveTemporaryFileName(fileName);
        SetTemporaryNameRandom(own);
        return name;
    }

private:
    std::vector<std::uint64_t> FValues;
    std::size_t FNext = 0;
    TRandomBits FOld;
};
