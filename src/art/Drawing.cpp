/*
 * Reads SVG text into named paths and paints them with coats chosen by the program. `readDrawing`
 * pulls start tags one at a time from `TagReader`, keeps the `path` elements and gives up on the
 * whole text at the first thing it cannot take. `paintDrawing` then looks up each path's entry
 * with `paintFor` and lays its coats down in turn. Tags hold views into the SVG text, so that text
 * must stay alive while reading; the finished `DrawingPath` has its own copy of the id.
 */
#include "Drawing.h"

#include "platform/raster/SvgPath.h"

#include <algorithm>

namespace plonkaro::art {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Attribute {
    std::string_view name, value;
};

struct Tag {
    std::string_view name;
    std::vector<Attribute> attributes;

    // The first attribute of exactly that name. An empty value is still a found one, so
    // `transform=""` counts as present.
    std::optional<std::string_view> find(std::string_view attribute) const {
        for (const Attribute& a : attributes) {
            if (a.name == attribute) return a.value;
        }
        return std::nullopt;
    }
};

// The start tags of an XML text, front to back; comments, declarations and
// end tags are stepped over.
class TagReader {
public:
    explicit TagReader(std::string_view text) : text_(text) {}

    // False at the end of the text; sets `broken` when a tag does not end.
    bool next(Tag& tag) {
        while (true) {
            const std::size_t open = text_.find('<', i_);
            if (open == std::string_view::npos) return false;
            i_ = open;
            // The order matters: "<!--" also begins with "<!", and tried the other way round a
            // comment such as "<!-- a > b -->" would end at its first ">".
            if (skipOver("<!--", "-->") || skipOver("<?", "?>") || skipOver("<!", ">") || skipOver("</", ">")) {
                // `skipOver` also answers true when the closing part is missing, so the flag has
                // to be looked at before going on.
                if (broken) return false;
                continue;
            }
            ++i_;
            return readTag(tag);
        }
    }

    bool broken = false;

private:
    // True means that `start` stands here, not that its end was found. Without an end the position
    // moves to the end of the text, so a later `next` finds nothing more.
    bool skipOver(std::string_view start, std::string_view end) {
        if (text_.substr(i_, start.size()) != start) return false;
        const std::size_t close = text_.find(end, i_ + start.size());
        if (close == std::string_view::npos) {
            broken = true;
            i_ = text_.size();
        } else {
            i_ = close + end.size();
        }
        return true;
    }

    void skipSpace() {
        while (i_ < text_.size() && isSpace(text_[i_])) ++i_;
    }

    std::string_view name() {
        const std::size_t start = i_;
        while (i_ < text_.size() && !isSpace(text_[i_]) && text_[i_] != '=' && text_[i_] != '/' && text_[i_] != '>')
            ++i_;
        return text_.substr(start, i_ - start);
    }

    bool readTag(Tag& tag) {
        // `readDrawing` hands in the same `Tag` each time, so the attributes of the tag before
        // must be dropped here.
        tag = Tag{name(), {}};
        while (true) {
            skipSpace();
            if (i_ >= text_.size()) break;
            if (text_.substr(i_, 2) == "/>") {
                i_ += 2;
                return true;
            }
            if (text_[i_] == '>') {
                ++i_;
                return true;
            }
            const std::string_view attribute = name();
            skipSpace();
            // `name` takes nothing at a stray "/" or "=", which gives an empty name. That breaks
            // the tag, and so does an attribute without a value.
            if (attribute.empty() || i_ >= text_.size() || text_[i_] != '=') break;
            ++i_;
            skipSpace();
            if (i_ >= text_.size() || (text_[i_] != '"' && text_[i_] != '\'')) break;
            const char quote = text_[i_++];
            // Only the quote that opened the value closes it, so the other kind of quote and ">"
            // may stand inside.
            const std::size_t end = text_.find(quote, i_);
            if (end == std::string_view::npos) break;
            tag.attributes.push_back({attribute, text_.substr(i_, end - i_)});
            i_ = end + 1;
        }
        broken = true;
        return false;
    }

    std::string_view text_;
    std::size_t i_ = 0;
};

// "tuft-3" -> "tuft"; an id without such a number stays as it is.
std::string_view withoutNumber(std::string_view id) {
    // Only the last dash counts: "a-1-2" becomes "a-1", while "tuft-" and "tuft-3b" stay whole.
    const std::size_t dash = id.rfind('-');
    if (dash == std::string_view::npos || dash + 1 == id.size()) return id;
    const std::string_view number = id.substr(dash + 1);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return id;
    return id.substr(0, dash);
}

} // namespace

std::optional<std::vector<DrawingPath>> readDrawing(std::string_view svg) {
    std::vector<DrawingPath> out;
    TagReader reader(svg);
    Tag tag;
    while (reader.next(tag)) {
        // Tested before the tag's name, because a transform on a group around the paths would move
        // them too.
        if (tag.find("transform")) return std::nullopt;
        if (tag.name != "path") continue;
        const std::optional<std::string_view> id = tag.find("id"), d = tag.find("d");
        if (!id || id->empty() || !d) return std::nullopt;
        std::optional<Path> path = parseSvgPath(*d);
        if (!path) return std::nullopt;
        // Whole ids are compared, so "tuft-1" and "tuft-2" can stand side by side and still share
        // one paint entry.
        const bool taken = std::any_of(out.begin(), out.end(), [&](const DrawingPath& p) { return p.id == *id; });
        if (taken) return std::nullopt;
        out.push_back({std::string(*id), std::move(*path)});
    }
    // `next` returns false both at the end and at a broken tag; only the flag tells them apart.
    if (reader.broken) return std::nullopt;
    return out;
}

const PathPaint* paintFor(const PaintTable& paints, std::string_view id) {
    // The full id is tried against the whole table first, so an entry "tuft-3" wins over "tuft"
    // wherever the two stand. The pointer returned leads into `paints` and holds only while that
    // table is unchanged.
    for (std::string_view key : {id, withoutNumber(id)}) {
        for (const PathPaint& entry : paints) {
            if (entry.id == key) return &entry;
        }
    }
    return nullptr;
}

void paintDrawing(Canvas& canvas, const std::vector<DrawingPath>& drawing, const PaintTable& paints) {
    for (const DrawingPath& shape : drawing) {
        const PathPaint* entry = paintFor(paints, shape.id);
        if (!entry) continue;
        // Later coats cover earlier ones, so a shadow has to come before the paint it lies under.
        for (const Coat& coat : entry->coats) {
            if (coat.offset.x == 0 && coat.offset.y == 0) {
                canvas.fill(shape.path, coat.paint);
                continue;
            }
            // Saved and restored around each coat, so that offsets count from the drawing's own
            // place and do not add up.
            canvas.save();
            canvas.translate(coat.offset.x, coat.offset.y);
            canvas.fill(shape.path, coat.paint);
            canvas.restore();
        }
    }
}

} // namespace plonkaro::art
