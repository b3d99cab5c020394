/*
 * An input line with an optional chooser button. Its kind (text, whole number, number, money,
 * date) decides how typing is filtered, how the text is aligned and limited, and how wide the line
 * is; for text, the fixed format decides the same. applyKind sets all of these and ends in
 * applyWidth, so every setter that changes one of them calls it again. Typing is filtered only
 * loosely by TypingValidator. The value itself is judged later by validationMessage, which parses
 * through integerValue, numberValue, moneyValue and dateValue, all built on numberText or
 * parseDate. Leaving the line is caught by eventFilter, which defers leaveCheck through a zero
 * timer; check() clears leavePending_, and warned_ keeps a warning from being shown twice for the
 * same text.
 */
#include "editbox.h"

#include "decimal.h"
#include "platform.h"
#include "util/text_utils.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace brix {

namespace {

// What typing may produce for each kind; the value itself is judged by validationMessage().
class TypingValidator : public QValidator {
public:
    // Takes a finished pattern, as formatPattern gives for the fixed text formats.
    TypingValidator(const QString& pattern, QObject* parent)
        : QValidator(parent), pattern_(pattern) {}
    // The digit class also takes a blank and a non-breaking space, so thousands separators can be
    // typed. Each part after the sign is optional, so every prefix of a good value passes: Money
    // lets "-12 345,6789" through but refuses a fifth decimal, and Date lets "3." and "31.12.2"
    // through while the date is typed.
    TypingValidator(EditBox::Kind kind, QObject* parent) : QValidator(parent) {
        static const QString sign = QStringLiteral("^[+-]?");
        static const QString digits = QStringLiteral("[0-9 \\x{00A0}]*");
        switch (kind) {
        case EditBox::Kind::Integer:
            pattern_.setPattern(sign + digits + "$");
            break;
        case EditBox::Kind::Number:
            pattern_.setPattern(sign + digits + "([.,][0-9]*)?$");
            break;
        case EditBox::Kind::Money:
            pattern_.setPattern(sign + digits + "([.,][0-9]{0,4})?$");
            break;
        case EditBox::Kind::Date:
            pattern_.setPattern(QStringLiteral("^[0-9]{0,2}(\\.[0-9]{0,2}(\\.[0-9]{0,4})?)?$"));
            break;
        case EditBox::Kind::Text:
            pattern_.setPattern(QStringLiteral(".*"));
            break;
        }
    }
    // Only Acceptable or Invalid is returned, never Intermediate, so the pattern itself must
    // accept every half-typed value; an Invalid answer makes QLineEdit refuse the keystroke and
    // emit inputRejected.
    State validate(QString& input, int&) const override {
        return pattern_.match(input).hasMatch() ? Acceptable : Invalid;
    }

private:
    QRegularExpression pattern_;
};

// Shapes allowed while typing a fixed-format text: up to eight digits for Ico; for Psc up to three
// digits, one optional blank and up to two digits ("110 00" or "11000"). Free falls through to a
// pattern that takes everything, and the complete shape is checked only in validationMessage.
QString formatPattern(EditBox::Format f) {
    switch (f) {
    case EditBox::Format::Ico:
        return QStringLiteral("^[0-9]{0,8}$");
    case EditBox::Format::Psc:
        return QStringLiteral("^[0-9]{0,3} ?[0-9]{0,2}$");
    case EditBox::Format::Free:
        break;
    }
    return QStringLiteral(".*");
}

// Characters of a box of so many characters, in the box's font, with the line's own margins.
int widthFor(const QLineEdit* e, const QString& sample) {
    const QFontMetrics fm = e->fontMetrics();
    // Example: with an average character of 7 pixels, the margins add 2 * 7 + 8 = 22 pixels to the
    // sample's own width.
    return fm.horizontalAdvance(sample) + 2 * fm.averageCharWidth() + 8;
}

// The typed number without its thousands separators and with a decimal point; empty (no
// number) when a blank stands where no thousands separator can ("12 5", "1 0000,5").
QString numberText(const QString& text) {
    std::optional<QString> plain = withoutDigitGroups(text);
    if (!plain) return QString();
    plain->replace(QLatin1Char(','), QLatin1Char('.'));
    return *plain;
}

} // namespace

EditBox::EditBox(QWidget* parent) : EditBox(Kind::Text, parent) {}

EditBox::EditBox(Kind kind, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit_ = new QLineEdit(this);
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("...."));
    // The button never takes the focus, so Tab moves between lines only; the focus proxy sends
    // focus given to the box on to its line.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setVisible(false);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    edit_->installEventFilter(this);

    connect(button_, &QToolButton::clicked, this, &EditBox::chooserRequested);
    // setText moves the cursor to the end, so the position is saved and put back after the
    // capitals are set; the box's own textEdited is emitted with the resulting text in every case.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (upperCase_ && kind_ == Kind::Text) {
            const QString upper = text.toUpper();
            if (upper != text) {
                const int at = edit_->cursorPosition();
                edit_->setText(upper);
                edit_->setCursorPosition(at);
            }
        }
        emit textEdited(edit_->text());
    });
    connect(edit_, &QLineEdit::editingFinished, this, &EditBox::editingFinished);
    // Fired when the validator refuses a keystroke, so a refused character beeps.
    connect(edit_, &QLineEdit::inputRejected, this, [] { Platform::current().beep(); });

    // kind_ is set directly and applyKind called, because setKind returns early for the default
    // Text kind and would leave the line without its alignment, limit and width.
    kind_ = kind;
    applyKind();
}

void EditBox::setKind(Kind kind) {
    // An unchanged kind does nothing; setFormat calls applyKind itself for this case.
    if (kind_ == kind) return;
    kind_ = kind;
    applyKind();
}

// The caller owns the validator through parent; the register's search line uses it.
QValidator* EditBox::typingValidator(Kind kind, QObject* parent) {
    return new TypingValidator(kind, parent);
}

void EditBox::applyKind() {
    // The old validator is a child of edit_; deleting it here keeps repeated calls from piling up
    // validators, and deleting none is harmless.
    delete edit_->validator();
    // A non-text kind always takes its own pattern and ignores the format; only a text box with a
    // fixed format is filtered by the format, and free text has no validator.
    if (kind_ != Kind::Text)
        edit_->setValidator(new TypingValidator(kind_, edit_));
    else if (format_ != Format::Free)
        edit_->setValidator(new TypingValidator(formatPattern(format_), edit_));
    else
        edit_->setValidator(nullptr);
    // Switching to Money resets the places to 2, and to Number to -1 (the shortest form in
    // setValue), so setDecimals must follow setKind to hold; other kinds keep the current places.
    if (kind_ == Kind::Money) decimals_ = 2;
    if (kind_ == Kind::Number) decimals_ = -1;
    edit_->setAlignment(kind_ == Kind::Text || kind_ == Kind::Date ? Qt::AlignLeft
                                                                   : Qt::AlignRight);
    // 32767 is QLineEdit's default limit, so other kinds and unlimited text boxes are in effect
    // unlimited.
    edit_->setMaxLength(kind_ == Kind::Text && maxLength_ > 0 ? maxLength_ : 32767);
    applyWidth();
}

void EditBox::applyWidth() {
    QString sample;
    switch (kind_) {
    case Kind::Text: {
        // Example: an Ico box is 8 characters and a Psc box 6 ("110 00"); a free text box with
        // maxLength 60 is capped at 40, and one without a limit gets 20.
        int chars = format_ == Format::Ico   ? 8
                    : format_ == Format::Psc ? 6
                    : maxLength_ > 0         ? std::min(maxLength_, 40)
                                             : 20;
        // Letters are wider than digits: an average letter per character.
        const QFontMetrics fm = edit_->fontMetrics();
        // Fixed formats hold digits, so their width is that of a row of zeros; free text is
        // measured in average characters.
        const int w = format_ == Format::Free
                          ? fm.averageCharWidth() * chars + 2 * fm.averageCharWidth() + 8
                          : widthFor(edit_, QString(chars, QLatin1Char('0')));
        edit_->setMinimumWidth(w);
        return;
    }
    case Kind::Integer:
        // The sample is the longer end of the range: for -32768..32767, max(32768, 32767) gives
        // "32768", and the negative minimum adds a sign, giving "-32768". Without a range ten
        // digits are assumed.
        sample = hasRange_
                     ? QString::number(qlonglong(std::max(std::abs(minimum_), std::abs(maximum_))))
                     : QStringLiteral("0000000000");
        if (hasRange_ && minimum_ < 0) sample.prepend(QLatin1Char('-'));
        break;
    case Kind::Number:
    case Kind::Money:
        sample = QStringLiteral("-000 000 000,00");
        break;
    case Kind::Date:
        sample = QStringLiteral("00.00.0000");
        break;
    }
    edit_->setMinimumWidth(widthFor(edit_, sample));
}

void EditBox::setRange(double minimum, double maximum) {
    hasRange_ = true;
    // Reversed ends are put in order, so setRange(10, 1) stores 1..10; the width is recomputed
    // because an Integer box is sized from its range.
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    applyWidth();
}

void EditBox::clearRange() {
    hasRange_ = false;
    applyWidth();
}

void EditBox::setUpperCase(bool on) {
    upperCase_ = on;
    // Only turning on converts the text already there, and setText does not emit textEdited, so no
    // listener sees this as typing; turning off leaves the capitals.
    if (on && kind_ == Kind::Text && text() != text().toUpper()) setText(text().toUpper());
}

void EditBox::setFormat(Format format) {
    // A fixed format makes the box a text box. applyKind is called again because setKind does
    // nothing when the kind is already Text. Going back to Free keeps the kind as it is.
    format_ = format;
    if (format != Format::Free) setKind(Kind::Text);
    applyKind();
}

QString EditBox::rangeText(double v) const {
    // Integer ends are cut to whole numbers; other kinds use up to 15 significant digits with a
    // decimal comma, so 2.5 is shown as "2,5".
    if (kind_ == Kind::Integer) return QString::number(qlonglong(v));
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

void EditBox::setMaxLength(int n) {
    // A negative size counts as no limit (0); applyKind puts the new limit on the line and resizes
    // it.
    maxLength_ = n < 0 ? 0 : n;
    applyKind();
}

void EditBox::setDecimals(int places) {
    // Only later setValue calls use the places; the text already shown is not reformatted, and a
    // following setKind to Number or Money overrides them.
    decimals_ = places;
}

void EditBox::setChooser(bool on) {
    chooser_ = on;
    // The flag also gates F3 in eventFilter, so without the button there is no chooser by keyboard
    // either.
    button_->setVisible(on);
}

void EditBox::setHint(const QString& hint) {
    hint_ = hint;
    setStatusTip(hint);
    setToolTip(hint);
    // The line gets the status tip as well, because the register shows the status tip of the
    // widget that takes the focus, and for an EditBox that is its line.
    edit_->setStatusTip(hint);
}

void EditBox::setReadOnly(bool on) {
    edit_->setReadOnly(on);
}

bool EditBox::isReadOnly() const {
    return edit_->isReadOnly();
}

QString EditBox::text() const {
    return edit_->text();
}

void EditBox::setText(const QString& text) {
    // QLineEdit cuts a text longer than its limit; the limit is only set for text boxes.
    edit_->setText(text);
}

bool EditBox::isBlank() const {
    return edit_->text().trimmed().isEmpty();
}

QString EditBox::validationMessage() const {
    // Blank is not an error here; required fields are checked elsewhere.
    if (isBlank()) return {};
    const QString shown = QStringLiteral("Hodnota \"") + text().trimmed() + QStringLiteral("\" ");
    auto inRange = [&](double v) {
        if (!hasRange_ || (v >= minimum_ && v <= maximum_)) return QString();
        return shown + QStringLiteral("není v rozsahu %1 až %2")
                           .arg(rangeText(minimum_), rangeText(maximum_));
    };
    switch (kind_) {
    case Kind::Text:
        // Typing lets a shorter IČO through, so the full eight digits are demanded only here; the
        // PSČ test is left to PlatnePSC.
        if (format_ == Format::Ico &&
            !QRegularExpression(QStringLiteral("^[0-9]{8}$")).match(text().trimmed()).hasMatch())
            return QStringLiteral("IČO \"%1\" musí mít osm číslic").arg(text().trimmed());
        if (format_ == Format::Psc && !PlatnePSC(text().trimmed()))
            return QStringLiteral("PSČ \"%1\" musí mít pět číslic, případně s mezerou za třetí "
                                  "(110 00)")
                .arg(text().trimmed());
        return {};
    case Kind::Integer:
        // integerValue fails on a decimal part and on values beyond the qlonglong range. So "12,5"
        // and a twenty-digit number both get the integer error rather than a range message.
        if (auto v = integerValue()) return inRange(double(*v));
        return shown + QStringLiteral("není platné celé číslo");
    case Kind::Number:
        if (auto v = numberValue()) return inRange(*v);
        return shown + QStringLiteral("není platné číslo");
    case Kind::Money:
        if (auto v = moneyValue()) return inRange(v->toDouble());
        return shown + QStringLiteral("není platná částka");
    case Kind::Date:
        // Dates have no range; a date that does not exist, such as 31.2.2024, fails in parseDate.
        return dateValue() ? QString()
                           : shown + QStringLiteral("není platné datum (den.měsíc.rok)");
    }
    return {};
}

QString EditBox::warningMessage() const {
    // Asked only for an IČO that already passed validation, so an invalid text gets its error and
    // never this warning as well.
    if (format_ == Format::Ico && !isBlank() && isValid() && !PlatneICO(text().trimmed()))
        return QStringLiteral("IČO \"%1\" nemá správnou kontrolní číslici, zkontrolujte je.")
            .arg(text().trimmed());
    return {};
}

bool EditBox::check() {
    QString message = validationMessage();
    if (message.isEmpty()) return true;
    // The box was left for the button that checks it ("&Ok"): the leave check waiting for its
    // turn has been done here, and the error is shown once.
    leavePending_ = false;
    // The error box comes first; then the line takes the focus back with its text selected, so the
    // next key replaces it.
    Platform::current().error(message);
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->selectAll();
    return false;
}

std::optional<qlonglong> EditBox::integerValue() const {
    // Example: "1 000" becomes "1000" and gives 1000, while "12,5" becomes "12.5", which
    // toLongLong refuses. An empty result means the blanks stood where no thousands separator can.
    QString t = numberText(text());
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    qlonglong v = t.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

std::optional<double> EditBox::numberValue() const {
    return parseNumber(text());
}

std::optional<double> EditBox::parseNumber(const QString& text) {
    QString t = numberText(text);
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)$"));
    if (!plain.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<Decimal> EditBox::moneyValue() const {
    QString t = numberText(text());
    // Up to four decimals, the same limit typing allows: "12,3456" passes, "12,34567" gives no
    // value.
    static const QRegularExpression plain(
        QStringLiteral("^[+-]?([0-9]+([.][0-9]{0,4})?|[.][0-9]{1,4})$"));
    if (!plain.match(t).hasMatch()) return std::nullopt;
    return Decimal::parse(t);
}

std::optional<QDate> EditBox::dateValue() const {
    QDate d = parseDate(text());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QDate EditBox::parseDate(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{2}|[0-9]{4})\\s*$"));
    auto m = re.match(text);
    if (!m.hasMatch()) return {};
    int year = m.captured(3).toInt();
    // Two-digit years below 50 fall in the 2000s and the others in the 1900s: "24" gives 2024,
    // "50" gives 1950.
    if (m.captured(3).size() == 2) year += year < 50 ? 2000 : 1900;
    // QDate checks the calendar, so 31.2.2024 gives an invalid date and dateValue then has no
    // value.
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString EditBox::formatDate(const QDate& date) {
    // Day and month always take two digits, so 31 January 2024 is shown as "31.01.2024", which
    // parseDate reads back.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QVariant EditBox::value() const {
    // A blank box and a text that is not a value both give a null QVariant, so callers cannot tell
    // them apart here; validationMessage can.
    if (isBlank()) return {};
    switch (kind_) {
    case Kind::Text:
        return text();
    case Kind::Integer:
        if (auto v = integerValue()) return *v;
        break;
    case Kind::Number:
        if (auto v = numberValue()) return *v;
        break;
    case Kind::Money:
        if (auto v = moneyValue()) return QVariant::fromValue(*v);
        break;
    case Kind::Date:
        if (auto v = dateValue()) return *v;
        break;
    }
    return {};
}

void EditBox::setValue(const QVariant& value) {
    // A null or invalid QVariant blanks the box instead of showing a text such as "0".
    if (!value.isValid() || value.isNull()) {
        setText({});
        return;
    }
    switch (kind_) {
    case Kind::Text:
        setText(value.toString());
        break;
    case Kind::Integer:
        setText(QString::number(value.toLongLong()));
        break;
    case Kind::Number: {
        double v = value.toDouble();
        // decimals_ of -1 gives the shortest form with up to 15 significant digits; otherwise a
        // fixed count is used. So 2.5 shows as "2,5", or with 2 places as "2,50".
        QString t =
            decimals_ < 0 ? QString::number(v, 'g', 15) : QString::number(v, 'f', decimals_);
        setText(t.replace(QLatin1Char('.'), QLatin1Char(',')));
        break;
    }
    case Kind::Money: {
        Decimal d;
        // A Decimal is kept exact, a string is read by Decimal::parse, and any other value goes
        // through a double.
        if (value.metaType() == QMetaType::fromType<Decimal>())
            d = value.value<Decimal>();
        else if (value.typeId() == QMetaType::QString) {
            auto parsed = Decimal::parse(value.toString());
            if (!parsed) {
                setText(value.toString()); // shown as given; check() reports it
                break;
            }
            d = *parsed;
        } else
            d = Decimal::fromDouble(value.toDouble());
        // The -1 of Number has no meaning for Money: it then shows two places.
        setText(d.toString(decimals_ < 0 ? 2 : decimals_));
        break;
    }
    case Kind::Date:
        setText(formatDate(value.toDate()));
        break;
    }
}

bool EditBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only a plain F3, and only with the chooser on; the event is consumed so the line
            // does not see it.
            if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier && chooser_) {
                emit chooserRequested();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A popup or another window taking the focus is not leaving the box.
            if (checkOnLeave_ && !checking_ && reason != Qt::PopupFocusReason &&
                reason != Qt::ActiveWindowFocusReason &&
                (!isValid() || (!warningMessage().isEmpty() && warned_ != text()))) {
                // The check runs after a zero timer, once the focus has moved. A button that calls
                // check() in the meantime clears leavePending_, and leaveCheck then does nothing.
                leavePending_ = true;
                QTimer::singleShot(0, this, &EditBox::leaveCheck);
            }
        }
    }
    // Focus-out events are never consumed, so the line still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void EditBox::leaveCheck() {
    // Returns when a check is already running, or when check() has run since the focus left.
    if (checking_ || !leavePending_) return;
    leavePending_ = false;
    checking_ = true;
    if (check()) {
        const QString warning = warningMessage();
        if (!warning.isEmpty() && warned_ != text()) {
            // warned_ is set before the warning box is shown, so the focus change the box causes
            // finds this text already warned about.
            warned_ = text();
            Platform::current().warning(warning);
        }
    }
    checking_ = false;
}

} // namespace brix
