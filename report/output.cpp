/*
 * Turns report elements into laid-out lines and pages, and renders finished pages as a fixed-pitch
 * character grid. Element text, plain or rich, becomes styled characters; layoutText places each
 * one at an x position, using either measured font advances or a fixed pitch, then wraps,
 * justifies and aligns the lines and returns them as a TRadky. Placed elements collect per page in
 * TSestVystup through page and place, and pictures come from a process-wide cache keyed by
 * absolute path and modification time. textGridOutput maps each page's text lines onto rows and
 * columns sized by lines per inch, merges overlapping texts by layer and encodes the rows in the
 * report's code page.
 */
#include "output.h"

#include "fontmetrics.h"
#include "fonts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace brix::report {

// Any language other than the three listed falls back to Cp1250.
Codepage codepageOf(TSestLanguage language) {
    switch (language) {
    case slASCII:
        return Codepage::Ascii;
    case slCP867:
        return Codepage::Kamenicky;
    case slCP852:
        return Codepage::Cp852;
    default:
        return Codepage::Cp1250;
    }
}

// Equal styles give equal keys, e.g. bold Arial in charset 238 gives "238 1 0 0 Arial"; the name
// comes last, so spaces inside it do not shift the other fields.
QString TFragment::fontKey() const {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(charset)
        .arg(bold ? 1 : 0)
        .arg(underline ? 1 : 0)
        .arg(italic ? 1 : 0)
        .arg(fontName);
}

// Plain text of the line: the runs' texts joined in order, without their x positions.
QString TRadek::text() const {
    QString s;
    for (const TFragment& f : runs)
        s += f.text;
    return s;
}

// Distance from the top of line first to the bottom of line last, both 0-based and inclusive; a
// reversed or out-of-range pair gives 0. E.g. lines at tops 0 and 20, each 20 high, give height(0,
// 1) = 40.
double TRadky::height(int first, int last) const {
    if (first > last || first < 0 || last >= count()) return 0;
    return lines[size_t(last)].top + lines[size_t(last)].height - lines[size_t(first)].top;
}

// Characters per inch for a point size: above 10 points 10 cpi, 9 or 10 points 12 cpi, anything
// smaller (0 and negative included) 17 cpi.
int pitchOfFontSize(int points) {
    if (points > 10) return 10;
    if (points >= 9) return 12;
    return 17;
}

// Pitch of a printer font whose name starts with "Roman " in any case: 17 if the name contains 17,
// else 12 if it contains 12, else 10. Any other font gives 0, and a name containing both numbers
// gives 17.
int printerFontPitch(const QString& fontName) {
    if (!fontName.startsWith(QLatin1String("Roman "), Qt::CaseInsensitive)) return 0;
    if (fontName.contains(QLatin1String("17"))) return 17;
    if (fontName.contains(QLatin1String("12"))) return 12;
    return 10;
}

namespace {

// The printer-font pitch when the name gives one, else the pitch derived from the point size.
int pitchOf(const QString& fontName, int fontSize) {
    const int p = printerFontPitch(fontName);
    return p ? p : pitchOfFontSize(fontSize);
}

// Fixed advance in hundredths of an inch: the element's own spacing when positive, else one
// character of the pitch, e.g. 12 cpi gives 100/12 ≈ 8.33.
double advanceOf(const TSiReportElement& e, const QString& fontName, int fontSize) {
    if (e.spacing > 0) return e.spacing;
    return 100.0 / pitchOf(fontName, fontSize);
}

// How the characters of one style advance: by the design advances of the style's face, or by
// one fixed advance.
struct Advance {
    // Face and em size serve measured text; fixed is used only when face is null.
    const FontFace* face = nullptr;
    double em = 0;
    double fixed = 0;
    double of(QChar c) const { return face ? face->advance(c.unicode(), em) : fixed; }
};

// Fixed advances whenever the output is a character grid, the element sets its own spacing or the
// style names a printer font; only otherwise is the face for the style's name, weight and slant
// measured.
Advance advanceFor(const TSiReportElement& e, const TFragment& style, const LayoutContext& ctx) {
    Advance a;
    if (ctx.characterGrid || e.spacing > 0 || printerFontPitch(style.fontName)) {
        a.fixed = advanceOf(e, style.fontName, style.fontSize);
        return a;
    }
    a.face = &fontFace(style.fontName, style.bold, style.italic);
    a.em = emSize(style.fontSize);
    return a;
}

// A character with its style (index into the style list).
struct StyledChar {
    QChar ch;
    int style;
};

// Default tab stops fall every half inch, in the hundredths of an inch used for all positions
// here.
constexpr double kDefaultTab = 50.0; // 720 twips
// Tolerance for comparing positions, so that rounding does not push a character past a width or a
// tab stop.
constexpr double kEpsilon = 1e-6;

} // namespace

// Fixed advance of the element's own font, ignoring the grid and measured faces.
double characterAdvance(const TSiReportElement& e) {
    return advanceOf(e, e.fontName, e.fontSize);
}

double lineHeightOf(const TSiReportElement& e, const LayoutContext& ctx, int fontSize) {
    if (ctx.characterGrid) return ctx.gridLineHeight;
    int points = fontSize > 0 ? fontSize : 10;
    if (const int p = printerFontPitch(e.fontName)) points = p == 17 ? 8 : p == 12 ? 10 : 11;
    return points * 100.0 / 72.0 * 1.2;
}

// ---- rich text --------------------------------------------------------------------------

namespace {

// Character formatting, saved on each '{' and restored by its '}'.
struct RtfState {
    int font = 0;
    int size = 0; // points
    int color = 0;
    bool bold = false, italic = false, underline = false;
    int skip = 0; // inside a destination that is not text
};

// Unicode value of one Cp1250 byte, used for \'hh escapes.
int cp1250Char(int byte) {
    const char c = char(byte);
    return decode(QByteArrayView(&c, 1), Codepage::Cp1250).at(0).unicode();
}

} // namespace

// Reads a subset of RTF into fragments, each a run of characters sharing font name, size, colour
// and style flags. The starting style comes from the element. The font and colour tables fill
// lookups that \f and \cf read later. Paragraph and line breaks become '\n' and tabs become '\t'.
// \tx stops, when tabStops is given, are appended unsorted in hundredths of an inch, and control
// words not listed below are ignored.
std::vector<TFragment> parseRichText(const QString& rtf, const TSiReportElement& base,
                                     std::vector<double>* tabStops) {
    std::vector<TFragment> out;
    QMap<int, QString> fonts;
    std::vector<int> colors; // 0xBBGGRR
    std::vector<RtfState> stack;
    RtfState st;
    // A size of 0 or less falls back to 10 points, as \plain does.
    st.size = base.fontSize > 0 ? base.fontSize : 10;
    st.color = base.fontColor;
    st.bold = base.fontStyle & StyleBold;
    st.italic = base.fontStyle & StyleItalic;
    st.underline = base.fontStyle & StyleUnderline;
    // Destination kinds: 0 text, 1 font table, 2 colour table, 3 ignored.
    int dest = 0;
    std::vector<int> destStack;
    QString fontNameBuf;
    int fontNumber = 0;
    int red = 0, green = 0, blue = 0;
    bool colorGiven = false; // the colour-table entry so far names a colour (else "auto")
    int unicodeSkip = 1, pendingSkip = 0;

    // Every decoded character passes through here, and the current destination decides what it
    // means.
    auto put = [&](QChar c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        // In the font table, characters collect into the name until ';' ends the entry for the
        // current font number.
        if (dest == 1) {
            if (c == QLatin1Char(';')) {
                fonts[fontNumber] = fontNameBuf.trimmed();
                fontNameBuf.clear();
            } else {
                fontNameBuf += c;
            }
            return;
        }
        if (dest == 2) {
            if (c == QLatin1Char(';')) {
                // Entry n of the table is "\cfn"; an entry without a colour is the automatic
                // one, the element's own colour.
                colors.push_back(colorGiven ? red | (green << 8) | (blue << 16) : base.fontColor);
                red = green = blue = 0;
                colorGiven = false;
            }
            return;
        }
        // Characters in ignored destinations are dropped.
        if (dest != 0) return;
        // Unknown font numbers use the element's font. A new fragment starts only when some style
        // field differs from the last fragment, so consecutive characters of equal style share
        // one.
        const QString name = fonts.value(st.font, base.fontName);
        if (out.empty() || out.back().fontName != name || out.back().fontSize != st.size ||
            out.back().color != st.color || out.back().bold != st.bold ||
            out.back().italic != st.italic || out.back().underline != st.underline) {
            TFragment f;
            f.fontName = name;
            f.fontSize = st.size;
            f.color = st.color;
            f.charset = base.charset;
            f.bold = st.bold;
            f.italic = st.italic;
            f.underline = st.underline;
            out.push_back(f);
        }
        out.back().text += c;
    };

    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf[i];
        // A group saves both formatting and destination, and its '}' restores them, so a table or
        // an ignored destination ends with its group.
        if (c == QLatin1Char('{')) {
            stack.push_back(st);
            destStack.push_back(dest);
            continue;
        }
        if (c == QLatin1Char('}')) {
            // A font entry closed by '}' without a ';' still counts.
            if (dest == 1 && !fontNameBuf.trimmed().isEmpty()) {
                fonts[fontNumber] = fontNameBuf.trimmed().remove(QLatin1Char(';'));
                fontNameBuf.clear();
            }
            // An unbalanced '}' leaves the state unchanged.
            if (!stack.empty()) {
                st = stack.back();
                stack.pop_back();
                dest = destStack.back();
                destStack.pop_back();
            }
            continue;
        }
        // Raw line breaks are not text in RTF; only \par and \line produce them.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
        if (c != QLatin1Char('\\')) {
            put(c);
            continue;
        }
        // A trailing backslash ends the parse.
        if (++i >= n) break;
        const QChar d = rtf[i];
        if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}')) {
            put(d);
            continue;
        }
        if (d == QLatin1Char('\'')) {
            // The next two characters are read as hex, and an invalid pair gives 0; i skips two
            // even when fewer remain.
            const int code = rtf.mid(i + 1, 2).toInt(nullptr, 16);
            i += 2;
            put(QChar(cp1250Char(code)));
            continue;
        }
        // \* marks an optional destination, skipped whole until its group closes.
        if (d == QLatin1Char('*')) {
            dest = 3;
            continue;
        }
        if (d == QLatin1Char('~')) {
            put(QChar(0x00A0));
            continue;
        }
        // Optional and non-breaking hyphens produce nothing.
        if (d == QLatin1Char('-') || d == QLatin1Char('_')) continue;
        // Other control symbols are ignored.
        if (!d.isLetter()) continue;
        // Control word with an optional numeric parameter and one space delimiter.
        qsizetype j = i;
        // Only ASCII letters form the word.
        while (j < n && rtf[j].isLetter() && rtf[j].unicode() < 128)
            ++j;
        const QString word = rtf.mid(i, j - i);
        bool hasNum = false;
        int num = 0;
        qsizetype k = j;
        // An optional sign and digits form the parameter; a lone '-' fails toInt and leaves hasNum
        // false and num 0.
        if (k < n && (rtf[k] == QLatin1Char('-') || rtf[k].isDigit())) {
            ++k;
            while (k < n && rtf[k].isDigit())
                ++k;
            num = rtf.mid(j, k - j).toInt(&hasNum);
        }
        i = k;
        // One space after the word is its delimiter and is consumed; otherwise i steps back so
        // that the loop's ++i lands on the next character.
        if (i < n && rtf[i] == QLatin1Char(' ')) {
        } else {
            --i;
        }
        if (word == QLatin1String("fonttbl")) {
            dest = 1;
        } else if (word == QLatin1String("colortbl")) {
            dest = 2;
        } else if (word == QLatin1String("stylesheet") || word == QLatin1String("info") ||
                   word == QLatin1String("pict") || word == QLatin1String("header") ||
                   word == QLatin1String("footer") || word == QLatin1String("generator")) {
            dest = 3;
        } else if (word == QLatin1String("f")) {
            // Inside the font table \f numbers the entry; elsewhere it selects a font.
            if (dest == 1)
                fontNumber = num;
            else
                st.font = num;
        } else if (word == QLatin1String("red")) {
            red = num;
            colorGiven = true;
        } else if (word == QLatin1String("green")) {
            green = num;
            colorGiven = true;
        } else if (word == QLatin1String("blue")) {
            blue = num;
            colorGiven = true;
        } else if (dest != 0) {
            continue;
        } else if (word == QLatin1String("b")) {
            st.bold = !hasNum || num != 0;
        } else if (word == QLatin1String("i")) {
            st.italic = !hasNum || num != 0;
        } else if (word == QLatin1String("ul")) {
            st.underline = !hasNum || num != 0;
        } else if (word == QLatin1String("ulnone")) {
            st.underline = false;
        } else if (word == QLatin1String("plain")) {
            st.bold = st.italic = st.underline = false;
            st.size = base.fontSize > 0 ? base.fontSize : 10;
            st.color = base.fontColor;
        } else if (word == QLatin1String("fs")) {
            // \fs counts half-points and is rounded up, so \fs21 gives 11 points; 0 or negative
            // values are ignored.
            if (num > 0) st.size = (num + 1) / 2;
        } else if (word == QLatin1String("cf")) {
            // Takes the colour at that table index. Index 0 without a table gives the element's
            // colour, and any other missing index keeps the current colour.
            st.color = num >= 0 && size_t(num) < colors.size() ? colors[size_t(num)]
                       : num == 0                              ? base.fontColor
                                                               : st.color;
        } else if (word == QLatin1String("par") || word == QLatin1String("line")) {
            put(QLatin1Char('\n'));
        } else if (word == QLatin1String("tab")) {
            put(QLatin1Char('\t'));
        } else if (word == QLatin1String("tx")) {
            // Twips to hundredths of an inch: \tx720 gives 50.
            if (tabStops && num > 0) tabStops->push_back(num / 1440.0 * 100.0);
        } else if (word == QLatin1String("uc")) {
            unicodeSkip = std::max(0, num);
        } else if (word == QLatin1String("u")) {
            put(QChar(ushort(num < 0 ? num + 65536 : num)));
            pendingSkip = unicodeSkip;
        } else if (word == QLatin1String("emdash")) {
            put(QChar(0x2014));
        } else if (word == QLatin1String("endash")) {
            put(QChar(0x2013));
        } else if (word == QLatin1String("bullet")) {
            put(QChar(0x2022));
        } else if (word == QLatin1String("lquote")) {
            put(QChar(0x2018));
        } else if (word == QLatin1String("rquote")) {
            put(QChar(0x2019));
        } else if (word == QLatin1String("ldblquote")) {
            put(QChar(0x201C));
        } else if (word == QLatin1String("rdblquote")) {
            put(QChar(0x201D));
        }
    }
    return out;
}

// ---- layout ------------------------------------------------------------------------------

std::shared_ptr<TRadky> layoutText(const TSiReportElement& e, const QString& text,
                                   const LayoutContext& ctx) {
    // Plain text takes the element's style. Text is treated as rich only when the flag is set and
    // it starts with {\rtf; it then takes parseRichText's fragments and tab stops. Lines wrap at
    // the element width only for multi-line, variable-height or rich elements, and other elements
    // stop at the first break or overflow. Afterwards lines are justified or aligned, then split
    // into runs carrying per-character positions.
    auto result = std::make_shared<TRadky>();
    std::vector<TFragment> styles; // text of each style is not used below
    std::vector<StyledChar> chars;
    std::vector<double> tabs;
    if (e.hasFlag(TextRtf) && text.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        const std::vector<TFragment> runs = parseRichText(text, e, &tabs);
        for (const TFragment& f : runs) {
            styles.push_back(f);
            styles.back().text.clear();
            for (QChar c : f.text)
                chars.push_back({c, int(styles.size()) - 1});
        }
    } else {
        TFragment f;
        f.fontName = e.fontName;
        f.fontSize = e.fontSize;
        f.color = e.fontColor;
        f.charset = e.charset;
        f.bold = e.fontStyle & StyleBold;
        f.italic = e.fontStyle & StyleItalic;
        f.underline = e.fontStyle & StyleUnderline;
        styles.push_back(f);
        chars.reserve(size_t(text.size()));
        for (QChar c : text)
            chars.push_back({c, 0});
    }
    // Stops arrive in document order, and nextTab needs them ascending.
    std::sort(tabs.begin(), tabs.end());
    const bool multi =
        e.hasFlag(TextMultiLine) || e.hasFlag(TextVariableHeight) || e.hasFlag(TextRtf);
    // A negative width counts as 0, so every character after the first on a line overflows.
    const double width = std::max(0, e.width);
    std::vector<Advance> advance(styles.size());
    for (size_t s = 0; s < styles.size(); ++s)
        advance[s] = advanceFor(e, styles[s], ctx);
    // Measured when the first style uses a face; the grid output reads this flag to choose its
    // column rule.
    result->measured = !advance.empty() && advance[0].face;

    struct Placed {
        QChar ch;
        int style;
        double x;
    };
    struct Line {
        std::vector<Placed> chars;
        // Set to false only for lines ended by wrapping, and justification stretches only those
        // lines.
        bool paragraphEnd = true;
    };
    std::vector<Line> lines(1);
    double x = 0;
    // Returns the first explicit stop beyond from; past the last stop, defaults fall every 50
    // after it. E.g. stops {30} and from 40: k = floor(10/50) + 1 = 1, so the tab goes to 80.
    auto nextTab = [&](double from) {
        for (double t : tabs)
            if (t > from + kEpsilon) return t;
        const double last = tabs.empty() ? 0 : tabs.back();
        const double k = std::floor((from - last) / kDefaultTab + kEpsilon) + 1;
        return last + k * kDefaultTab;
    };
    // Repositions a line from 0 after wrapping has moved characters onto it, and returns where the
    // next character goes.
    auto relayout = [&](Line& l) {
        double px = 0;
        for (Placed& p : l.chars) {
            p.x = px;
            px = p.ch == QLatin1Char('\t') ? nextTab(px) : px + advance[size_t(p.style)].of(p.ch);
        }
        return px;
    };
    bool stopped = false;
    for (const StyledChar& sc : chars) {
        if (stopped) break;
        // Carriage returns are dropped, so CR LF counts as one break.
        if (sc.ch == QLatin1Char('\r')) continue;
        if (sc.ch == QLatin1Char('\n')) {
            // Single-line elements keep only their first line.
            if (!multi) break;
            lines.back().paragraphEnd = true;
            lines.emplace_back();
            x = 0;
            continue;
        }
        const double adv =
            sc.ch == QLatin1Char('\t') ? nextTab(x) - x : advance[size_t(sc.style)].of(sc.ch);
        // Overflow wraps only when the line already holds a character, so a single character wider
        // than the element still sits alone on a line.
        if (x + adv > width + kEpsilon && !lines.back().chars.empty()) {
            if (!multi) break;
            Line& cur = lines.back();
            // Break after the last space of the line, else at this character.
            int lastSpace = -1;
            for (int k = int(cur.chars.size()) - 1; k >= 0; --k)
                if (cur.chars[size_t(k)].ch == QLatin1Char(' ')) {
                    lastSpace = k;
                    break;
                }
            Line next;
            // Moves the word after the last space onto the new line. An overflowing space, or a
            // line without spaces, breaks at this character instead.
            if (lastSpace >= 0 && sc.ch != QLatin1Char(' ')) {
                next.chars.assign(cur.chars.begin() + lastSpace + 1, cur.chars.end());
                cur.chars.resize(size_t(lastSpace + 1));
            }
            cur.paragraphEnd = false;
            // Trailing spaces of the wrapped line are removed so that they neither widen it nor
            // take part in justification.
            while (!cur.chars.empty() && cur.chars.back().ch == QLatin1Char(' '))
                cur.chars.pop_back();
            lines.push_back(std::move(next));
            x = relayout(lines.back());
            // A space that caused the wrap does not start the next line.
            if (sc.ch == QLatin1Char(' ') && lines.back().chars.empty()) continue;
        }
        // The advance is computed again because x changes when the line wraps.
        const double a =
            sc.ch == QLatin1Char('\t') ? nextTab(x) - x : advance[size_t(sc.style)].of(sc.ch);
        lines.back().chars.push_back({sc.ch, sc.style, x});
        x += a;
    }
    // Text with no placed characters gives an empty result.
    if (lines.size() == 1 && lines[0].chars.empty()) return result;

    const bool justify = e.hasFlag(TextJustify);
    double top = 0;
    for (Line& l : lines) {
        // The gap between a wrapped line's end and the width is spread evenly over its spaces, and
        // each character moves by the extra of all spaces before it. E.g. width 100, end 90 and 2
        // spaces give 5 each, so characters after the second space move by 10.
        if (justify && !l.paragraphEnd && !l.chars.empty()) {
            const Placed& lastChar = l.chars.back();
            const double end = lastChar.x + advance[size_t(lastChar.style)].of(lastChar.ch);
            int spaces = 0;
            for (const Placed& p : l.chars)
                spaces += p.ch == QLatin1Char(' ');
            if (spaces > 0 && end < width) {
                const double extra = (width - end) / spaces;
                double shift = 0;
                for (Placed& p : l.chars) {
                    p.x += shift;
                    if (p.ch == QLatin1Char(' ')) shift += extra;
                }
            }
        }
        TRadek r;
        r.top = top;
        if (!l.chars.empty()) {
            const Placed& last = l.chars.back();
            // A trailing tab extends the line's width to its stop.
            r.width = last.ch == QLatin1Char('\t')
                          ? nextTab(last.x)
                          : last.x + advance[size_t(last.style)].of(last.ch);
        }
        // Right and centred lines move by what their width leaves of the element's; justified
        // elements are not aligned (their last lines stay left).
        if (!justify && e.alignment == AlignRight)
            r.offset = width - r.width;
        else if (!justify && e.alignment == AlignCenter)
            r.offset = (width - r.width) / 2;
        // The offset goes into every character position; gridLineText subtracts it again.
        for (Placed& p : l.chars)
            p.x += r.offset;
        // Line height follows the largest font size on the line, and an empty line uses the first
        // style's size.
        int maxSize = 0;
        for (const Placed& p : l.chars) {
            const TFragment& st = styles[size_t(p.style)];
            maxSize = std::max(maxSize, st.fontSize);
            // Runs split wherever the style changes, and each run keeps the x of every character
            // it holds.
            if (r.runs.empty() || r.runs.back().fontName != st.fontName ||
                r.runs.back().fontSize != st.fontSize || r.runs.back().color != st.color ||
                r.runs.back().bold != st.bold || r.runs.back().italic != st.italic ||
                r.runs.back().underline != st.underline) {
                r.runs.push_back(st);
                r.runs.back().text.clear();
                r.runs.back().x.clear();
            }
            r.runs.back().text += p.ch;
            r.runs.back().x.push_back(p.x);
        }
        if (maxSize == 0) maxSize = styles.empty() ? e.fontSize : styles[0].fontSize;
        r.height = lineHeightOf(e, ctx, maxSize);
        // The baseline sits at 80% of the line height.
        r.baseline = r.height * 0.8;
        top += r.height;
        result->lines.push_back(std::move(r));
    }
    return result;
}

// ---- pictures ----------------------------------------------------------------------------

std::shared_ptr<const QImage> pictureFromFile(const QString& path) {
    struct Entry {
        QDateTime modified;
        std::shared_ptr<const QImage> image;
    };
    // Images load once per absolute path and reload when the file's modification time changes. A
    // file that fails to load is also cached as null until its time changes. The mutex serialises
    // lookups and loads across threads.
    static std::mutex mutex;
    static QHash<QString, Entry> cache;
    // An empty path gives no image and leaves the cache untouched.
    if (path.isEmpty()) return nullptr;
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    const QDateTime modified = info.lastModified();
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end() && it->modified == modified) return it->image;
    QImage image(key);
    auto shared = image.isNull() ? nullptr : std::make_shared<const QImage>(std::move(image));
    cache.insert(key, Entry{modified, shared});
    return shared;
}

// An image already held by the element takes precedence over its file.
std::shared_ptr<const QImage> elementPicture(const TVystPrvek& element) {
    if (element.image) return element.image;
    return pictureFromFile(element.pictureFile);
}

// ---- output pages ------------------------------------------------------------------------

void TSestVystup::clear() {
    // Resets to a fresh run: no pages, first page, top position, column 1, not cancelled.
    pages.clear();
    background = OutputBackground();
    pageIndex = 0;
    y = 0;
    column = 1;
    columnOffset = 0;
    cancelled = false;
}

TStranaPrvku& TSestVystup::page(int index) {
    // Negative indexes address the first page, and an index past the end grows the list with empty
    // pages.
    if (index < 0) index = 0;
    if (size_t(index) >= pages.size()) pages.resize(size_t(index) + 1);
    return pages[size_t(index)];
}

TVystPrvek& TSestVystup::place(int index, TVystPrvek element) {
    // The element goes at the end of the page at index, which is created if needed.
    TStranaPrvku& p = page(index);
    p.elements.push_back(std::move(element));
    return p.elements.back();
}

// Line spacing code to lines per inch: 1 gives 4, 2 gives 3, and any other code gives 6.
int linesPerInch(int code) {
    return code == 1 ? 4 : code == 2 ? 3 : 6;
}

// ---- character grid ----------------------------------------------------------------------

namespace {

// Three pitch groups times the eight combinations of fontStyle bits 0 to 2.
constexpr int kLayers = 24;
// Elements whose columns would reach past this are left out of the grid.
constexpr int kMaxColumn = 255;
// Marks a cell that no text has written.
constexpr char16_t kUnset = 0;

// Layer group for a pitch: 10 cpi, 12 cpi, or anything else.
int pitchSlot(int cpi) {
    return cpi == 10 ? 0 : cpi == 12 ? 1 : 2;
}

struct GridRow {
    QString layers[kLayers];
    // Grows the layer with unset cells as far as the text needs.
    void write(int layer, int column, QStringView text) {
        QString& l = layers[layer];
        if (l.size() < column + text.size()) l.resize(column + text.size(), QChar(kUnset));
        // The first text written to a cell keeps it; a later one fills only the gaps (cells
        // never written and the spaces of earlier texts).
        for (qsizetype i = 0; i < text.size(); ++i) {
            QChar& cell = l[column + i];
            if (cell == QChar(kUnset) || (cell == QLatin1Char(' ') && text[i] != QLatin1Char(' ')))
                cell = text[i];
        }
    }
    // Layers merge in order: a cell takes the first set character, and a space gives way to a
    // later layer's character. Unset cells end up as spaces, and trailing spaces are removed.
    QString merged() const {
        QString row;
        for (const QString& l : layers) {
            if (row.size() < l.size()) row.resize(l.size(), QLatin1Char(' '));
            for (qsizetype i = 0; i < l.size(); ++i)
                if (row[i] == QLatin1Char(' ') && l[i] != QChar(kUnset)) row[i] = l[i];
        }
        while (!row.isEmpty() && row.back() == QLatin1Char(' '))
            row.chop(1);
        return row;
    }
};

// The line's characters in the grid's columns. Fixed-advance lines keep the cell of each
// character (its position in cells of the element's advance). Measured lines put their
// characters in consecutive columns: after a tab the column of the tab stop, after a space as
// many columns as the space is wide (at least one), so justified gaps stay visible.
QString gridLineText(const TRadek& line, int cpi, bool measured, double cell) {
    // The grid aligns the texts itself: positions from the line's own start.
    const double offset = line.offset;
    QString s;
    bool afterTab = false, afterSpace = false;
    double spaceX = 0;
    int spaceColumn = 0;
    for (const TFragment& f : line.runs)
        for (qsizetype i = 0; i < f.text.size(); ++i) {
            const QChar c = f.text[i];
            const double x = f.x[size_t(i)] - offset;
            // By default the character goes in the next column.
            int col = int(s.size());
            if (!measured)
                col = int(std::lround(x / cell));
            else if (afterTab)
                col = int(std::lround(x * cpi / 100.0));
            else if (afterSpace)
                col = spaceColumn + std::max(1, int(std::lround((x - spaceX) * cpi / 100.0)));
            // Pads up to the column; a column before the current end does not move back, so
            // characters never overwrite each other.
            while (s.size() < col)
                s += QLatin1Char(' ');
            afterTab = c == QLatin1Char('\t');
            afterSpace = c == QLatin1Char(' ');
            // Tabs only move the column and leave no character.
            if (afterTab) continue;
            if (afterSpace) {
                spaceX = x;
                spaceColumn = int(s.size());
            }
            s += c;
        }
    return s;
}

} // namespace

QByteArray textGridOutput(const TSestVystup& out, int firstPage, int lastPage) {
    // Pages are 1-based and the range is clamped to 1 and pageCount, so an empty range gives no
    // bytes.
    QByteArray bytes;
    const int lpi = linesPerInch(out.lineSpacing);
    // Rows per page come from the printable height in hundredths of an inch, at least 1: e.g. 1000
    // at 6 lpi gives 60 rows.
    const int rows = std::max(1, int(std::floor(out.printableHeight * lpi / 100.0 + kEpsilon)));
    firstPage = std::max(1, firstPage);
    lastPage = std::min(lastPage, out.pageCount());
    const Codepage cp = codepageOf(out.language);
    for (int p = firstPage; p <= lastPage; ++p) {
        if (out.cancelled) break;
        std::vector<GridRow> grid(static_cast<size_t>(rows));
        for (const TVystPrvek& el : out.pages[size_t(p - 1)].elements) {
            // Only laid-out text elements and QR barcodes reach the grid.
            if (!el.lines) continue;
            if (!isTextKind(el.source.kind) &&
                !(el.source.kind == KindBarcode && el.source.penStyle == kBarcodeQR))
                continue;
            const TSiReportElement& s = el.source;
            const int cpi = pitchOf(s.fontName, s.fontSize);
            const int layer = pitchSlot(cpi) * 8 + (s.fontStyle & 7);
            // The element's left edge and width are converted to columns at its own pitch.
            const int start = int(std::lround(el.left * cpi / 100.0));
            const int widthChars = int(std::lround(el.width * cpi / 100.0));
            if (start < 0 || start + widthChars > kMaxColumn || widthChars <= 0) continue;
            // Justified elements are written left-aligned.
            const int align = s.hasFlag(TextJustify) ? AlignLeft : s.alignment;
            // Rows count from the element's first shown line, so a continued element starts at its
            // own top.
            const double firstTop =
                el.firstLine < el.lines->count() ? el.lines->lines[size_t(el.firstLine)].top : 0.0;
            const int last = std::min(el.lastLine, el.lines->count() - 1);
            for (int i = std::max(0, el.firstLine); i <= last; ++i) {
                const TRadek& line = el.lines->lines[size_t(i)];
                // The row is the element's top plus the line's offset from the first shown line,
                // converted at lines per inch.
                const int row = int(std::lround((el.top + line.top - firstTop) * lpi / 100.0));
                if (row < 0 || row >= rows) continue;
                QString t = gridLineText(line, cpi, el.lines->measured,
                                         s.spacing > 0 ? s.spacing : 100.0 / cpi);
                int col = start;
                // Right-aligned text ends at the element's right column and is cut from the end
                // when too long.
                if (align == AlignRight) {
                    if (t.size() > widthChars) t.truncate(widthChars);
                    col = int(std::lround((el.left + el.width) * cpi / 100.0)) - int(t.size());
                } else if (align == AlignCenter) {
                    // Centred text that is too long keeps its middle widthChars characters, then
                    // is centred in the width. E.g. 10 characters in 6 columns: cut 4, keeping
                    // characters 2 to 7.
                    if (t.size() > widthChars) {
                        const qsizetype cut = t.size() - widthChars;
                        t = t.mid(cut / 2, widthChars);
                    }
                    col = start + (widthChars - int(t.size())) / 2;
                } else if (t.size() > widthChars) {
                    t.truncate(widthChars);
                }
                // Columns left of 0 are clamped to 0.
                grid[size_t(row)].write(layer, std::max(0, col), t);
            }
        }
        int count = rows;
        // Every page but the last emits all its rows; the last page stops after its last non-empty
        // row.
        if (p == lastPage) {
            count = 0;
            for (int r = 0; r < rows; ++r)
                if (!grid[size_t(r)].merged().isEmpty()) count = r + 1;
        }
        for (int r = 0; r < count; ++r) {
            bytes += encode(grid[size_t(r)].merged(), cp);
            // Each row ends in CR LF.
            bytes += "\r\n";
        }
    }
    return bytes;
}

// Uses the output's own first and last page as the range.
QByteArray textGridOutput(const TSestVystup& out) {
    return textGridOutput(out, out.firstPage, out.lastPage);
}

} // namespace brix::report
