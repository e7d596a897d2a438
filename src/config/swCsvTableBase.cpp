#include "config/swCsvTableBase.h"

#include "config/StringConvert.h"

#include "engine/services/Log.h"

#include <utility>

namespace {

// Field texts are content: printed through "%s" with a bounded width, never as a format.
constexpr int kShownFieldBytes = 40;

}  // namespace

swCsvTableBase::swCsvTableBase(std::string name, size_t columnCount)
    : _name(std::move(name)), _columnCount(columnCount), _file(_name) {}

void swCsvTableBase::SetSource(const std::string& file, int line) {
    _file = file;
    _line = line;
}

void swCsvTableBase::beginRow(const std::vector<std::string>& fields) {
    _fields = &fields;
    _cursor = 0;
}

const std::string* swCsvTableBase::nextField() {
    const size_t index = _cursor++;
    if (_fields == nullptr || index >= _fields->size()) return nullptr;
    return &(*_fields)[index];
}

int swCsvTableBase::readInt(const char* column) {
    const std::string* field = nextField();
    if (field == nullptr) return 0;
    const int value = StringToInt(*field);
    if (!IsPlainInt(*field)) {
        velk::logError("%s:%d: column %s: \"%.*s\" is not an integer; read as %d", _file.c_str(), _line,
                       column, kShownFieldBytes, field->c_str(), value);
    }
    return value;
}

std::string swCsvTableBase::readText(const char*) {
    const std::string* field = nextField();
    return field != nullptr ? *field : std::string();
}

std::vector<int> swCsvTableBase::readIntList(const char* column) {
    std::vector<int> values;
    const std::string* field = nextField();
    if (field == nullptr || field->empty()) return values;
    std::vector<std::string>& parts = _pieces;
    SplitString(*field, "|", parts);
    values.reserve(parts.size());
    bool plain = true;
    for (const auto& part : parts) {
        values.push_back(StringToInt(part));
        plain = plain && IsPlainInt(part);
    }
    if (!plain) {
        velk::logError(
            "%s:%d: column %s: \"%.*s\" is not a list of integers; bad pieces read as "
            "their leading number or 0",
            _file.c_str(), _line, column, kShownFieldBytes, field->c_str());
    }
    return values;
}

std::vector<std::string> swCsvTableBase::readTextList(const char*) {
    std::vector<std::string> values;
    const std::string* field = nextField();
    if (field != nullptr) StringToStringVec(*field, "|", values);
    return values;
}

velk::Vec2 swCsvTableBase::readPoint(const char* column) {
    velk::Vec2 point;
    const std::string* field = nextField();
    if (field == nullptr || field->empty()) return point;
    std::vector<std::string>& parts = _pieces;
    SplitString(*field, "|", parts);
    if (parts.size() > 0) point.x = StringToFloat(parts[0]);
    if (parts.size() > 1) point.y = StringToFloat(parts[1]);
    if (parts.size() != 2 || !IsPlainNumber(parts[0]) || !IsPlainNumber(parts[1])) {
        velk::logError("%s:%d: column %s: \"%.*s\" is not a point x|y; read as (%g, %g)", _file.c_str(),
                       _line, column, kShownFieldBytes, field->c_str(), static_cast<double>(point.x),
                       static_cast<double>(point.y));
    }
    return point;
}

void swCsvTableBase::finishRow() {
    const size_t present = _fields != nullptr ? _fields->size() : 0;
    if (present < _columnCount) {
        velk::logError("%s:%d: %zu fields, %zu expected; the missing columns read as 0 or empty",
                       _file.c_str(), _line, present, _columnCount);
    } else if (present > _columnCount) {
        velk::logWarning(
            "%s:%d: %zu fields, %zu expected; the extra fields are ignored "
            "(a comma inside a text?)",
            _file.c_str(), _line, present, _columnCount);
    }
    _fields = nullptr;
    _cursor = 0;
}

void swCsvTableBase::reportDuplicate(int id) const {
    velk::logError("%s:%d: duplicate id %d; the first row with that id is kept", _file.c_str(), _line, id);
}
