/*
 * Generates a first template's lines from chosen data fields. generateWizardTemplate matches the
 * chosen names to fields, then drives a Generator that appends comma-joined element lines using
 * the font, size, colour, style, character set and row height from the editor settings. Column
 * style wraps fields into rows across the printable width; row style places one field per row
 * until the page height runs out. The section lines are prepended last, because their heights
 * depend on the final y.
 */
#include "wizard.h"

#include "geometry.h"
#include "templatefile.h"

#include <algorithm>
#include <array>

namespace brix::report::design {

int wizardFieldWidth(int displayWidth, int fontSize) {
    // Integer arithmetic: displayWidth 10 and fontSize 10 give 10 × 7 + 20 = 90, because 10 × 3 /
    // 4 truncates to 7.
    return displayWidth * (fontSize * 3 / 4) + 2 * fontSize;
}

QString leftOutMessage(int count) {
    return QStringLiteral("Na stránku se nevešlo %1 položek.").arg(count);
}

namespace {

QString num(int v) {
    return QString::number(v);
}
QString joined(const QStringList& fields) {
    return fields.join(QLatin1Char(','));
}

// The lines of one generation, filled in from the layouts' field lists.
class Generator {
public:
    // Keeps a reference to the options, so it must not outlive them; the settings' values are read
    // once here.
    Generator(const WizardOptions& o, int W, const EditorSettings& s)
        : o_(o), W_(W), f_(s.implVyskaFontu), r_(s.implVyska),
          F_(bareTemplateField(s.implNazevFontu)), K_(s.implBarvaFontu), S_(s.implStylFontu),
          cs_(s.implSkriptFontu) {}

    QStringList lines;

    // The title across the width, the print date and its caption.
    void titleAndDate() {
        lines << joined({"Z", "1", "0", "0", "40", num(W_), "40", F_, "24", "0", "1", "2", "0",
                         num(cs_), quotedTemplateField(QStringLiteral("Nadpis sestavy"))});
        lines << joined(
            {"Z", "5", "0", num(W_ - 72), "0", "72", "20", F_, "10", "0", "2", "0", "0", num(cs_)});
        lines << joined({"Z", "1", "0", num(W_ - 128), "0", "56", "20", F_, "10", "0", "2", "0",
                         "0", num(cs_), quotedTemplateField(QStringLiteral("Datum:"))});
    }
    // The page number with its caption, right-aligned, italic.
    void pageNumber() {
        lines << joined({"P", "1", "0", num(W_ - 144), "8", "96", "20", F_, "10", "0", "2", "1",
                         "0", num(cs_), quotedTemplateField(QStringLiteral("Stránka číslo:"))});
        lines << joined(
            {"P", "5", "3", num(W_ - 48), "8", "32", "20", F_, "10", "0", "2", "1", "0", num(cs_)});
    }
    // A rule along the width: a line element with its bottom side, 3 high.
    void rule(const QString& section, int y) {
        lines << joined(
            {section, "7", "0", "0", num(y), num(W_), "3", "", "1", "0", "0", "8", "15", "0"});
    }
    // A label: its text as a fixed text, or a field-label element.
    void label(const QString& section, const QString& ref, const QString& text, int x, int y, int w,
               int alignment) {
        QStringList f{section};
        // Fixed-text labels carry their quoted text as the last item. Field-label lines instead
        // refer to the field by ref and carry no text.
        f << (o_.labelsAsText ? QStringList{"1", "0"} : QStringList{"3", ref});
        f << num(x) << num(y) << num(w) << num(r_) << F_ << num(f_) << num(K_) << num(S_)
          << num(alignment) << "0" << num(cs_);
        if (o_.labelsAsText) f << quotedTemplateField(text);
        lines << joined(f);
    }
    void field(const QString& ref, int x, int y, int w, int alignment) {
        lines << joined({"T", "2", ref, num(x), num(y), num(w), num(r_), F_, num(f_), num(K_),
                         num(S_), num(alignment), "0", num(cs_)});
    }
    // The section lines at the top: visibility and height of Z, H, T, K, P.
    void sections(const std::array<int, 5>& visible, const std::array<int, 5>& height) {
        QStringList top;
        for (int c = 0; c < 5; ++c)
            top << joined({"I", "3", num(c), num(visible[size_t(c)]), num(height[size_t(c)])});
        // Prepending puts the five section lines first whatever order the elements came in. Call
        // this once, after every element is generated.
        lines = top + lines;
    }

private:
    const WizardOptions& o_;
    const int W_, f_, r_;
    const QString F_;
    const int K_, S_, cs_;
};

} // namespace

WizardResult generateWizardTemplate(const std::vector<WizardField>& fields,
                                    const QStringList& chosen, const WizardOptions& o, int W,
                                    int Hp, const EditorSettings& settings) {
    Generator g(o, W, settings);
    const int f = settings.implVyskaFontu, r = settings.implVyska;
    struct Chosen {
        QString ref;
        const WizardField* field;
    };
    std::vector<Chosen> list;
    // Names match fields case-insensitively and the first match wins. A name matching no field is
    // skipped, and a name chosen twice is placed twice. The ref is the bare field name or the
    // field's index.
    for (const QString& name : chosen)
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                list.push_back({o.byName ? bareTemplateField(fields[i].name) : QString::number(i),
                                &fields[i]});
                break;
            }
    WizardResult result;
    const QString labelSection = o.detail ? QStringLiteral("Z") : QStringLiteral("H");
    int y = 0;
    if (!o.rowStyle) {
        if (!o.detail) g.titleAndDate();
        int x = 0;
        for (const Chosen& c : list) {
            // Clamped between kMinSize and the full width, so no field is wider than a row.
            const int w =
                std::max(kMinSize, std::min(wizardFieldWidth(c.field->displayWidth, f), W));
            // Wraps only when the row already holds a field, so a full-width field that starts a
            // row stays there instead of leaving an empty row.
            if (x + w > W && x > 0) {
                y += r;
                x = 0;
            }
            const int a = c.field->alignment & 0x7F;
            if (o.labels) g.label(labelSection, c.ref, c.field->label, x, y, w, a);
            g.field(c.ref, x, y, w, a);
            x += w;
        }
        // Closes the last partial row. Example with r 20 and three rows: y is 60, which exceeds r,
        // so a T rule goes at 60 and y becomes 68, giving an H height of 76 and a T height of 68.
        if (x > 0) y += r;
        if (y > r) {
            g.rule(QStringLiteral("T"), y);
            y += 8;
        }
        g.rule(labelSection, y);
        if (!o.detail) {
            g.pageNumber();
            g.sections({1, 1, 1, 0, 1}, {96, y + 8, y, 16, 32});
        } else {
            g.sections({1, 0, 1, 0, 0}, {y + 8, 16, y, 16, 16});
        }
    } else {
        if (!o.detail) {
            g.titleAndDate();
        }
        g.rule(o.detail ? QStringLiteral("Z") : QStringLiteral("H"), 5);
        // Label column width is twelve characters of f × 3 / 4 each, so f 10 gives 84; fields
        // start 8 further right.
        const int L = 12 * (f * 3 / 4);
        int placed = 0;
        for (const Chosen& c : list) {
            const int w = std::max(
                kMinSize, std::min(wizardFieldWidth(c.field->displayWidth, f), W - (L + 8)));
            if (o.labels) g.label(QStringLiteral("T"), c.ref, c.field->label, 0, y, L, 1);
            g.field(c.ref, L + 8, y, w, c.field->alignment & 0x7F);
            ++placed;
            y += r;
            // Stops once another row would pass 144 above the page bottom. With Hp 1000 and r 20
            // this happens after 42 rows (y 840, and 860 > 856); the rest are counted in leftOut.
            if (y + r > Hp - 144) break;
        }
        result.leftOut = int(list.size()) - placed;
        g.rule(QStringLiteral("T"), y + 8);
        if (!o.detail) {
            g.pageNumber();
            g.sections({1, 1, 1, 0, 1}, {96, 16, y + 16, 16, 32});
        } else {
            g.sections({1, 0, 1, 0, 0}, {16, 16, y + 16, 16, 16});
        }
    }
    result.lines = g.lines;
    return result;
}

} // namespace brix::report::design
