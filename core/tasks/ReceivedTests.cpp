/*
 * Takes a task with its tests out of an HTTP POST request sent to a local port. ReceiverRead
 * checks the request line and headers, waits for the whole body, has ParseReceivedTask read it and
 * builds the reply. That function runs JsonReader over the body, then picks the needed members
 * from the resulting tree. Neither keeps state between calls, so ReceiverRead must be given the
 * request from its first byte each time.
 */
#include "core/tasks/ReceivedTests.h"

#include "core/text/Utf8Encoding.h"

#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <variant>

namespace Routines {
namespace {

// Value refuses a greater depth, which bounds the recursion. The outermost value has depth 0, so
// 17 arrays inside one another are read and an 18th is refused.
constexpr int kDeepest = 16;
// Limits how much may arrive before the empty line that ends the headers.
constexpr std::size_t kMostHeaderBytes = 16 * 1024;

// A small JSON reader: objects, arrays, strings, numbers, true, false, null.
struct Json;
using JsonObject = std::map<std::string, Json>;
using JsonArray = std::vector<Json>;
// Arrays and objects are held by pointer because Json is still incomplete where it names them.
// Copying a Json shares its array or object rather than duplicating it.
struct Json {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>> value;
};

// A recursive-descent reader: Value looks at the next character and hands over to the method for
// that kind, and Array and Object call Value again one level deeper. Each method moves at_ past
// what it took. A failed read does not restore at_, so it must fail the whole document. The text
// is only viewed and has to outlive the reader.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    std::optional<Json> Document()
    {
        std::optional<Json> value = Value(0);
        Blank();
        // Only blanks may follow the value, so "{} x" is refused.
        if (!value || at_ != text_.size())
            return std::nullopt;
        return value;
    }

private:
    void Blank()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Skips blanks first, and they stay skipped even when the character is not there.
    bool Take(char c)
    {
        Blank();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Word(std::string_view word)
    {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    std::optional<Json> Value(int depth)
    {
        if (depth > kDeepest)
            return std::nullopt;
        Blank();
        if (at_ >= text_.size())
            return std::nullopt;
        const char c = text_[at_];
        if (c == '{')
            return Object(depth);
        if (c == '[')
            return Array(depth);
        if (c == '"') {
            std::optional<std::string> text = String();
            if (!text)
                return std::nullopt;
            return Json{std::move(*text)};
        }
        if (Word("true"))
            return Json{true};
        if (Word("false"))
            return Json{false};
        if (Word("null"))
            return Json{nullptr};
        // Whatever is left must be a number; a character that starts no value fails there because
        // nothing is gathered.
        return Number();
    }

    std::optional<Json> Number()
    {
        const std::size_t start = at_;
        // Gathers every character a number may contain and leaves the judging to from_chars, which
        // must use them all: "1-2" stops after the 1 and is refused, and so is "+5", as from_chars
        // takes no plus sign.
        while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '-' ||
                                      text_[at_] == '+' || text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E'))
            ++at_;
        double number = 0;
        const auto [ptr, error] = std::from_chars(text_.data() + start, text_.data() + at_, number);
        if (at_ == start || error != std::errc() || ptr != text_.data() + at_)
            return std::nullopt;
        return Json{number};
    }

    std::optional<unsigned> Hex4()
    {
        if (at_ + 4 > text_.size())
            return std::nullopt;
        unsigned code = 0;
        const auto [ptr, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
        // All four characters must be used: "12G4" stops at the G and is refused.
        if (error != std::errc() || ptr != text_.data() + at_ + 4)
            return std::nullopt;
        at_ += 4;
        return code;
    }

    std::optional<std::string> String()
    {
        if (!Take('"'))
            return std::nullopt;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"')
                return out;
            // Raw control characters must come as escapes. The cast keeps UTF-8 bytes from 0x80
            // up, which are negative where char is signed, from being taken for them.
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size())
                return std::nullopt;
            const char escape = text_[at_++];
            switch (escape) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::optional<unsigned> code = Hex4();
                if (!code)
                    return std::nullopt;
                if (*code >= 0xD800 && *code < 0xDC00) {
                    if (!Word("\\u"))
                        return std::nullopt;
                    const std::optional<unsigned> low = Hex4();
                    if (!low || *low < 0xDC00 || *low >= 0xE000)
                        return std::nullopt;
                    *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*code >= 0xDC00 && *code < 0xE000) {
                    // A low half without its high half is no character.
                    return std::nullopt;
                }
                AppendUtf8(out, static_cast<char32_t>(*code));
                break;
            }
            default: return std::nullopt;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    std::optional<Json> Array(int depth)
    {
        Take('[');
        auto array = std::make_shared<JsonArray>();
        // The empty array is settled here because the loop demands an item on every round; for the
        // same reason "[1,]" is refused.
        if (Take(']'))
            return Json{array};
        do {
            std::optional<Json> item = Value(depth + 1);
            if (!item)
                return std::nullopt;
            array->push_back(std::move(*item));
        } while (Take(','));
        if (!Take(']'))
            return std::nullopt;
        return Json{array};
    }

    // Reads like Array, with a string key and ":" before each item. When a key comes twice, the
    // later value replaces the earlier one.
    std::optional<Json> Object(int depth)
    {
        Take('{');
        auto object = std::make_shared<JsonObject>();
        if (Take('}'))
            return Json{object};
        do {
            Blank();
            std::optional<std::string> key = String();
            if (!key || !Take(':'))
                return std::nullopt;
            std::optional<Json> item = Value(depth + 1);
            if (!item)
                return std::nullopt;
            (*object)[*key] = std::move(*item);
        } while (Take(','));
        if (!Take('}'))
            return std::nullopt;
        return Json{object};
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Null when the value is of another kind. The pointer leads into the tree, so the document must
// live as long as it is used.
const JsonObject* AsObject(const Json& json)
{
    const auto* object = std::get_if<std::shared_ptr<JsonObject>>(&json.value);
    return object ? object->get() : nullptr;
}

const Json* Member(const JsonObject& object, const std::string& name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &found->second;
}

// Null both for a missing member and for one that is not a string, so callers refuse the two
// alike.
const std::string* StringMember(const JsonObject& object, const std::string& name)
{
    const Json* member = Member(object, name);
    return member ? std::get_if<std::string>(&member->value) : nullptr;
}

// "stdin" / "stdout" when the extension names them; a task that reads or
// writes a file of its own is not for these tests.
bool StandardStream(const JsonObject& task, const char* member, const char* stream)
{
    const Json* io = Member(task, member);
    if (io == nullptr)
        return true;
    const JsonObject* object = AsObject(*io);
    if (object == nullptr)
        return false;
    const std::string* type = StringMember(*object, "type");
    return type != nullptr && *type == stream;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    // tolower is defined only for unsigned char values and EOF, hence the cast to unsigned char
    // first.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

// Content-Length counts the bytes of the text, not its letters, which differ in UTF-8.
std::string Reply(int code, const char* status, const std::string& text)
{
    return "HTTP/1.1 " + std::to_string(code) + " " + status +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
           std::to_string(text.size()) + "\r\n\r\n" + text;
}

// Ends the request with a reply and no task; the status words serve as the body too.
ReceiverStep Refused(int code, const char* status)
{
    return {true, Reply(code, status, status), std::nullopt};
}

} // namespace

// Gives a complete task or nothing: a wrong kind of value in a member it needs refuses the whole
// document, so no shortened test list gets through.
std::optional<ReceivedTask> ParseReceivedTask(std::string_view json)
{
    const std::optional<Json> document = JsonReader(json).Document();
    if (!document)
        return std::nullopt;
    const JsonObject* task = AsObject(*document);
    if (task == nullptr)
        return std::nullopt;
    const Json* tests = Member(*task, "tests");
    const auto* list = tests ? std::get_if<std::shared_ptr<JsonArray>>(&tests->value) : nullptr;
    // The pointer is checked first, as both size checks go through it. A list with no tests is
    // refused like one with too many.
    if (list == nullptr || (*list)->empty() || (*list)->size() > kReceiverMostTests)
        return std::nullopt;
    if (!StandardStream(*task, "input", "stdin") || !StandardStream(*task, "output", "stdout"))
        return std::nullopt;
    // Only a true value refuses the task; false, a missing member or another kind of value lets it
    // pass.
    if (const Json* interactive = Member(*task, "interactive"); interactive && std::get_if<bool>(&interactive->value) &&
                                                                std::get<bool>(interactive->value))
        return std::nullopt;
    ReceivedTask received;
    if (const std::string* name = StringMember(*task, "name"))
        received.name = name->substr(0, 200);
    if (const Json* limit = Member(*task, "timeLimit")) {
        const double* ms = std::get_if<double>(&limit->value);
        if (ms == nullptr)
            return std::nullopt;
        // A number out of range is ignored and leaves the limit as ReceivedTask sets it, while a
        // limit that is no number has already refused the task. The fraction is dropped: 1500.7
        // gives 1500.
        if (*ms >= 1 && *ms <= 600000)
            received.timeLimitMs = static_cast<int>(*ms);
    }
    for (const Json& item : **list) {
        const JsonObject* test = AsObject(item);
        const std::string* input = test ? StringMember(*test, "input") : nullptr;
        const std::string* output = test ? StringMember(*test, "output") : nullptr;
        if (input == nullptr || output == nullptr)
            return std::nullopt;
        received.tests.push_back({*input, *output});
    }
    return received;
}

// Returns an empty step while more bytes are needed; the caller then asks again with the longer
// text. Everything the headers can decide is decided before the body is waited for, so a bad
// request is refused early.
ReceiverStep ReceiverRead(std::string_view bytes, int port)
{
    const std::size_t headerEnd = bytes.find("\r\n\r\n");
    // Without the empty line the headers may still be growing, so they are refused only once they
    // pass the limit.
    if (headerEnd == std::string_view::npos) {
        if (bytes.size() > kMostHeaderBytes)
            return Refused(431, "Request Header Fields Too Large");
        return {};
    }
    const std::string_view head = bytes.substr(0, headerEnd);
    const std::size_t lineEnd = head.find("\r\n");
    // With no header lines lineEnd is npos, and substr then takes the whole head.
    const std::string_view requestLine = head.substr(0, lineEnd);
    if (requestLine != "POST / HTTP/1.1" && requestLine != "POST / HTTP/1.0")
        return Refused(405, "Method Not Allowed");

    std::map<std::string, std::string> headers;
    std::size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        // The last header line has no line break within head, which was cut just before it.
        std::size_t end = head.find("\r\n", at);
        if (end == std::string_view::npos)
            end = head.size();
        const std::string_view line = head.substr(at, end - at);
        // After the last line this lies beyond head.size(), which ends the loop.
        at = end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return Refused(400, "Bad Request");
        // Lower case makes "Host" and "HOST" one name, for the lookups below as well as for the
        // check for repeats.
        const std::string name = Lower(Trim(line.substr(0, colon)));
        if (headers.count(name) != 0)
            return Refused(400, "Bad Request"); // no second Host or length
        headers[name] = Trim(line.substr(colon + 1));
    }
    // Only the loopback names: a web page's own name rebound to 127.0.0.1
    // brings its name here.
    const std::string host = Lower(headers["host"]);
    // "localhost:8000" splits into "localhost" and "8000". Without a colon the port is empty,
    // which never equals the expected number, so a Host without a port is refused, as is a missing
    // one.
    const std::size_t colon = host.rfind(':');
    const std::string hostName = host.substr(0, colon == std::string::npos ? host.size() : colon);
    const std::string hostPort = colon == std::string::npos ? std::string() : host.substr(colon + 1);
    if ((hostName != "127.0.0.1" && hostName != "localhost") || hostPort != std::to_string(port))
        return Refused(403, "Forbidden");
    // A web page's request carries its origin; the extension's carries its own or none.
    if (headers.count("origin") != 0) {
        const std::string origin = Lower(headers["origin"]);
        // rfind with position 0 tests only the start of the text, so the scheme must come first.
        if (origin.rfind("chrome-extension://", 0) != 0 && origin.rfind("moz-extension://", 0) != 0)
            return Refused(403, "Forbidden");
    }
    // A page cannot send this type without asking first, and that question
    // (OPTIONS) is refused above.
    const std::string type = Lower(headers["content-type"]);
    // Only the start is compared, so "application/json; charset=utf-8" passes.
    if (type.rfind("application/json", 0) != 0)
        return Refused(415, "Unsupported Media Type");
    // The body is measured by Content-Length alone, so a transfer encoding, which would frame it
    // differently, is refused. Here count is used because operator[] would add the missing name.
    if (headers.count("transfer-encoding") != 0 || headers.count("content-length") == 0)
        return Refused(411, "Length Required");
    const std::string& lengthText = headers["content-length"];
    std::size_t length = 0;
    const auto [ptr, error] = std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
    // Refuses an empty length, a sign, a number too big for size_t and anything after the digits,
    // such as "12a".
    if (error != std::errc() || ptr != lengthText.data() + lengthText.size())
        return Refused(400, "Bad Request");
    // Tested before waiting for the body, so an oversized one is refused from its announced
    // length.
    if (length > kReceiverMostBytes)
        return Refused(413, "Payload Too Large");
    const std::string_view body = bytes.substr(headerEnd + 4);
    if (body.size() < length)
        return {};
    // Bytes after the announced length are left out, so they cannot spoil the JSON.
    std::optional<ReceivedTask> task = ParseReceivedTask(body.substr(0, length));
    if (!task)
        return Refused(400, "Bad Request");
    return {true, Reply(200, "OK", "OK"), std::move(task)};
}

} // namespace Routines
