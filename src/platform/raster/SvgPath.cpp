#include "SvgPath.h"

#include <cmath>
#include <numbers>

namespace plonkaro {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The characters of path data, read front to back.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return i_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[i_]; }
    char take() { return text_[i_++]; }

    void skipSpace() {
        while (!atEnd() && isSpace(text_[i_])) ++i_;
    }
    // Optional spaces with at most one comma among them; tells whether a
    // comma was there, since a comma must be followed by another argument.
    bool skipSeparator() {
        skipSpace();
        if (peek() != ',') return false;
        ++i_;
        skipSpace();
        return true;
    }
    bool startsNumber() const {
        const char c = peek();
        return isDigit(c) || c == '-' || c == '+' || c == '.';
    }

    // sign? (digits ("." digits?)? | "." digits) (("e" | "E") sign? digits)?
    // The longest such text is taken, so "1.5.5" is two numbers.
    std::optional<float> number() {
        double sign = 1;
        if (peek() == '-' || peek() == '+') sign = take() == '-' ? -1 : 1;
        double mantissa = 0;
        int digits = 0, scale = 0;
        while (isDigit(peek())) {
            mantissa = mantissa * 10 + (take() - '0');
            ++digits;
        }
        if (peek() == '.') {
            take();
            while (isDigit(peek())) {
                mantissa = mantissa * 10 + (take() - '0');
                ++digits;
                --scale;
            }
        }
        if (digits == 0) return std::nullopt;
        if (peek() == 'e' || peek() == 'E') {
            // An exponent needs digits; "e" alone is not a command either.
            take();
            int exponentSign = 1;
            if (peek() == '-' || peek() == '+') exponentSign = take() == '-' ? -1 : 1;
            if (!isDigit(peek())) return std::nullopt;
            int exponent = 0;
            while (isDigit(peek())) exponent = std::min(exponent * 10 + (take() - '0'), 100000);
            scale += exponentSign * exponent;
        }
        if (mantissa == 0) return 0.0f; // whatever its exponent
        // Powers of ten up to 1e22 are exact, so dividing rounds only once.
        const double value = sign * (scale < 0 ? mantissa / std::pow(10.0, -scale) : mantissa * std::pow(10.0, scale));
        if (!std::isfinite(static_cast<float>(value))) return std::nullopt;
        return static_cast<float>(value);
    }

    // An arc flag is one character, so "011" is three arguments.
    std::optional<bool> flag() {
        if (peek() != '0' && peek() != '1') return std::nullopt;
        return take() == '1';
    }

private:
    std::string_view text_;
    std::size_t i_ = 0;
};

constexpr double kPi = std::numbers::pi;

double angleBetween(double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// The endpoint form of an SVG arc turned into its centre and angles, and
// added to the path as a circular arc or as cubic curves along an ellipse.
void addArc(Path& path, Vec2 from, float rxIn, float ryIn, float rotationDeg, bool largeArc, bool sweep, Vec2 to) {
    if (from.x == to.x && from.y == to.y) return; // an arc to where it starts draws nothing
    double rx = std::abs(rxIn), ry = std::abs(ryIn);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = rotationDeg * kPi / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double hx = (from.x - to.x) / 2.0, hy = (from.y - to.y) / 2.0;
    const double x1 = cosPhi * hx + sinPhi * hy;
    const double y1 = -sinPhi * hx + cosPhi * hy;
    // Radii too small to reach from one end to the other grow until they just do.
    const double reach = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (reach > 1) {
        rx *= std::sqrt(reach);
        ry *= std::sqrt(reach);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double denominator = rx2 * y1 * y1 + ry2 * x1 * x1;
    double factor = std::sqrt(std::max(0.0, (rx2 * ry2 - denominator) / denominator));
    if (largeArc == sweep) factor = -factor;
    const double cx1 = factor * rx * y1 / ry, cy1 = -factor * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x + to.x) / 2.0;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y + to.y) / 2.0;
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    const double start = std::atan2(uy, ux);
    double delta = angleBetween(ux, uy, vx, vy);
    if (!sweep && delta > 0) delta -= 2 * kPi;
    if (sweep && delta < 0) delta += 2 * kPi;

    if (rx == ry) {
        // A circle looks the same turned any way: only its start angle turns.
        const double startDeg = (start + phi) * 180.0 / kPi;
        path.arc({static_cast<float>(cx), static_cast<float>(cy)}, static_cast<float>(rx), static_cast<float>(startDeg),
                 static_cast<float>(startDeg + delta * 180.0 / kPi));
        return;
    }
    // Pieces of at most a quarter turn, each a cubic whose handles are
    // tangent to the ellipse at both ends.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (kPi / 2) - 1e-9)));
    const double step = delta / pieces;
    const double handle = 4.0 / 3.0 * std::tan(step / 4);
    const auto onEllipse = [&](double u, double v) {
        return Vec2{static_cast<float>(cx + rx * u * cosPhi - ry * v * sinPhi),
                    static_cast<float>(cy + rx * u * sinPhi + ry * v * cosPhi)};
    };
    for (int i = 0; i < pieces; ++i) {
        const double a0 = start + step * i, a1 = a0 + step;
        const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const Vec2 end = i == pieces - 1 ? to : onEllipse(c1, s1);
        path.cubicTo(onEllipse(c0 - handle * s0, s0 + handle * c0), onEllipse(c1 + handle * s1, s1 - handle * c1), end);
    }
}

// How many numbers one group of a command's arguments has.
int argumentCount(char command) {
    switch (command) {
    case 'M':
    case 'L':
    case 'T':
        return 2;
    case 'H':
    case 'V':
        return 1;
    case 'C':
        return 6;
    case 'S':
    case 'Q':
        return 4;
    case 'A':
        return 7;
    case 'Z':
        return 0;
    default:
        return -1;
    }
}

// Follows the commands, keeping the current point and the control point
// that a smooth curve reflects.
class Builder {
public:
    // One group of arguments of `command` (upper case), relative when asked.
    void apply(char command, bool relative, const float* a, bool large, bool sweep) {
        const Vec2 base = relative ? current_ : Vec2{0, 0};
        const auto at = [base](float x, float y) { return Vec2{base.x + x, base.y + y}; };
        char kind = command; // what the next smooth curve may reflect
        switch (command) {
        case 'M':
            current_ = start_ = at(a[0], a[1]);
            path_.moveTo(current_);
            break;
        case 'L':
            lineTo(at(a[0], a[1]));
            break;
        case 'H':
            lineTo({relative ? current_.x + a[0] : a[0], current_.y});
            break;
        case 'V':
            lineTo({current_.x, relative ? current_.y + a[0] : a[0]});
            break;
        case 'C':
            cubic(at(a[0], a[1]), at(a[2], a[3]), at(a[4], a[5]));
            break;
        case 'S':
            kind = 'C';
            cubic(reflected('C'), at(a[0], a[1]), at(a[2], a[3]));
            break;
        case 'Q':
            quad(at(a[0], a[1]), at(a[2], a[3]));
            break;
        case 'T':
            kind = 'Q';
            quad(reflected('Q'), at(a[0], a[1]));
            break;
        case 'A': {
            const Vec2 to = at(a[5], a[6]);
            addArc(path_, current_, a[0], a[1], a[2], large, sweep, to);
            current_ = to;
            break;
        }
        case 'Z':
            path_.close();
            current_ = start_;
            break;
        }
        last_ = kind;
    }

    Path take() { return std::move(path_); }

private:
    void lineTo(Vec2 p) {
        path_.lineTo(p);
        current_ = p;
    }
    void cubic(Vec2 c1, Vec2 c2, Vec2 p) {
        path_.cubicTo(c1, c2, p);
        control_ = c2;
        current_ = p;
    }
    void quad(Vec2 c, Vec2 p) {
        path_.quadTo(c, p);
        control_ = c;
        current_ = p;
    }
    // The last curve's control point mirrored through the current point,
    // or the current point itself when the last command was no such curve.
    Vec2 reflected(char curve) const {
        if (last_ != curve) return current_;
        return {2 * current_.x - control_.x, 2 * current_.y - control_.y};
    }

    Path path_;
    Vec2 current_{}, start_{}, control_{};
    char last_ = 'M';
};

} // namespace

std::optional<Path> parseSvgPath(std::string_view d) {
    Reader in(d);
    Builder out;
    in.skipSpace();
    if (in.atEnd()) return Path{};
    if (in.peek() != 'M' && in.peek() != 'm') return std::nullopt; // data starts with a move
    while (!in.atEnd()) {
        const char letter = in.take();
        const bool relative = letter >= 'a' && letter <= 'z';
        char command = relative ? static_cast<char>(letter - 'a' + 'A') : letter;
        const int count = argumentCount(command);
        if (count < 0) return std::nullopt;
        in.skipSpace();
        if (count == 0) {
            out.apply(command, relative, nullptr, false, false);
            continue;
        }
        // One group at least, then more for as long as numbers follow.
        bool more = true;
        while (more) {
            float a[7] = {};
            bool large = false, sweep = false;
            for (int i = 0; i < count; ++i) {
                if (i > 0 && in.skipSeparator() && !in.startsNumber()) return std::nullopt;
                if (command == 'A' && (i == 3 || i == 4)) {
                    const std::optional<bool> f = in.flag();
                    if (!f) return std::nullopt;
                    (i == 3 ? large : sweep) = *f;
                    continue;
                }
                const std::optional<float> n = in.number();
                if (!n) return std::nullopt;
                a[i] = *n;
            }
            out.apply(command, relative, a, large, sweep);
            // The pairs after a move are lines.
            if (command == 'M') command = 'L';
            const bool comma = in.skipSeparator();
            more = in.startsNumber();
            if (comma && !more) return std::nullopt;
        }
    }
    return out.take();
}

} // namespace plonkaro
