#include "config/swCsvTableBase.h"

#include "config/StringConvert.h"

#include "engine/services/Log.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Field texts are content: printed through "%s" with a bounded width, never as a format.
constexpr int kShownFieldBytes = 40;

// Cuts text at every `separator` into `pieces`, empty pieces included; nothing for an empty text.
// Eight bytes are looked at a time and every separator among them is taken from one mask, so
// a line is swept once whatever the length of its fields.
void cut(std::string_view text, char separator, std::vector<std::string_view>& pieces) {
    pieces.clear();
    if (text.empty()) return;
    constexpr uint64_t kLows = 0x7f7f7f7f7f7f7f7full;
    const uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(separator);
    const char* const data = text.data();
    const size_t size = text.size();
    size_t start = 0;
    auto take = [&](size_t at) {
        pieces.emplace_back(data + start, at - start);
        start = at + 1;
    };
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, data + i, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        const uint64_t x = word ^ pattern;
        // The high bit of exactly the bytes that were the separator.
        uint64_t found = ~(((x & kLows) + kLows) | x | kLows);
        for (; found != 0; found &= found - 1) take(i + static_cast<size_t>(std::countr_zero(found)) / 8);
    }
    for (; i < size; ++i) {
        if (data[i] == separator) take(i);
    }
    pieces.emplace_back(data + start, size - start);
}

// The common case read without a copy: a decimal integer in the int range, nothing around it.
bool readPlainInt(std::string_view text, int& value) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        ++i;
    }
    if (i == text.size() || text.size() - i > 10) return false;
    int64_t number = 0;
    for (; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (digit > 9) return false;
        number = number * 10 + digit;
    }
    if (negative) number = -number;
    if (number < INT_MIN || number > INT_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

// A field's integer as the C library reads it, and whether the field is a plain integer.
bool readIntField(std::string_view text, int& value) {
    if (readPlainInt(text, value)) return true;
    // Anything else takes the C library's path, so odd fields read exactly as they always have.
    const std::string copy(text);
    value = StringToInt(copy);
    return IsPlainInt(copy);
}

// A field's number as the C library reads it, and whether the field is a plain number.
bool readNumberField(std::string_view text, float& value) {
#if defined(__cpp_lib_to_chars)  // floating-point from_chars; not in every library yet
    const char first = text.empty() ? '\0' : text[0];
    if (first == '-' || first == '.' || (first >= '0' && first <= '9')) {
        double number = 0.0;
        const char* const end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, number);
        if (error == std::errc() && stop == end) {
            value = number > FLT_MAX ? FLT_MAX : number < -FLT_MAX ? -FLT_MAX : static_cast<float>(number);
            return true;
        }
    }
#endif
    const std::string copy(text);
    value = StringToFloat(copy);
    return IsPlainNumber(copy);
}

}  // namespace

swCsvTableBase::swCsvTableBase(std::string name, size_t columnCount)
    : _name(std::move(name)), _columnCount(columnCount), _file(_name) {}

void swCsvTableBase::SetData(const std::vector<std::string>& fields) {
    std::vector<std::string_view> kept;
    kept.reserve(fields.size());
    for (const std::string& field : fields) kept.push_back(KeepText(field));
    readRecord(kept);
}

void swCsvTableBase::SetLine(std::string_view line) {
    cut(line, ',', _lineFields);
    readRecord(_lineFields);
}

std::string_view swCsvTableBase::KeepText(std::string text) { return _texts.emplace_back(std::move(text)); }

void swCsvTableBase::SetSource(const std::string& file, int line) {
    if (_file != file) _file = file;  // the same file line after line: no copy each time
    _line = line;
}

void swCsvTableBase::beginRow(std::span<const std::string_view> fields) {
    _fields = fields;
    _cursor = 0;
}

bool swCsvTableBase::cutList(std::string_view field) {
    cut(field, '|', _pieces);
    return !_pieces.empty();
}

int swCsvTableBase::readInt(const char* column) {
    const std::string_view* field = nextField();
    if (field == nullptr) return 0;
    int value = 0;
    if (!readIntField(*field, value)) {
        velk::logError("%s:%d: column %s: \"%.*s\" is not an integer; read as %d", _file.c_str(), _line,
                       column, static_cast<int>(std::min<size_t>(field->size(), kShownFieldBytes)),
                       field->data(), value);
    }
    return value;
}

std::span<const int> swCsvTableBase::readIntList(const char* column) {
    const std::string_view* field = nextField();
    if (field == nullptr || !cutList(*field)) return {};
    const std::span<int> values = _ints.take(_pieces.size());
    bool plain = true;
    for (size_t i = 0; i < _pieces.size(); ++i) plain = readIntField(_pieces[i], values[i]) && plain;
    if (!plain) {
        velk::logError(
            "%s:%d: column %s: \"%.*s\" is not a list of integers; bad pieces read as "
            "their leading number or 0",
            _file.c_str(), _line, column, static_cast<int>(std::min<size_t>(field->size(), kShownFieldBytes)),
            field->data());
    }
    return values;
}

std::span<const std::string_view> swCsvTableBase::readTextList(const char*) {
    const std::string_view* field = nextField();
    if (field == nullptr || !cutList(*field)) return {};
    const std::span<std::string_view> values = _views.take(_pieces.size());
    std::copy(_pieces.begin(), _pieces.end(), values.begin());
    return values;
}

velk::Vec2 swCsvTableBase::readPoint(const char* column) {
    velk::Vec2 point;
    const std::string_view* field = nextField();
    if (field == nullptr || !cutList(*field)) return point;
    bool plain = _pieces.size() == 2;
    plain = readNumberField(_pieces[0], point.x) && plain;
    if (_pieces.size() > 1) {
        plain = readNumberField(_pieces[1], point.y) && plain;
    } else {
        plain = false;
    }
    if (!plain) {
        velk::logError("%s:%d: column %s: \"%.*s\" is not a point x|y; read as (%g, %g)", _file.c_str(),
                       _line, column, static_cast<int>(std::min<size_t>(field->size(), kShownFieldBytes)),
                       field->data(), static_cast<double>(point.x), static_cast<double>(point.y));
    }
    return point;
}

void swCsvTableBase::finishRow() {
    const size_t present = _fields.size();
    if (present < _columnCount) {
        velk::logError("%s:%d: %zu fields, %zu expected; the missing columns read as 0 or empty",
                       _file.c_str(), _line, present, _columnCount);
    } else if (present > _columnCount) {
        velk::logWarning(
            "%s:%d: %zu fields, %zu expected; the extra fields are ignored "
            "(a comma inside a text?)",
            _file.c_str(), _line, present, _columnCount);
    }
    _fields = {};
    _cursor = 0;
}

void swCsvTableBase::reportDuplicate(int id) const {
    velk::logError("%s:%d: duplicate id %d; the first row with that id is kept", _file.c_str(), _line, id);
}
