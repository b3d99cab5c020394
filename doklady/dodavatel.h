#pragma once
// The supplier and the currency of a purchase document (goods received, purchase orders) in its
// header, as the entry form's supplier and currency boxes take them. Configured by the family's
// trait PrenosDodavatele (rizeni_dokladu.h): where the currency goes, whether it is copied only
// with foreign currencies on, and whether the header's rate follows the currency.
//
// Promises:
// - The partner's name, number, addresses, numbers and bank data go into the header, its
//   payment terms give the due date, and the accounting unit is the partner itself when it is
//   one, else the first partner of the same IČO that is one (none found: the unit's fields stay).
// - A currency without a usable rate at the date is said with its code and the date, never
//   priced at 0 in silence.

#include <QDate>
#include <QString>

namespace brix::doklad {

class RizeniDokladu;

// The partner current in the data module's TableFir into the header (put into edit).
void PrenosFirmy(RizeniDokladu& r);

// The supplier's name box left: the partner of the name (case ignored) into the header. False
// when none has the name; the form then opens the partner chooser and calls PrenosFirmy.
bool ExitFirma(RizeniDokladu& r, const QString& nazev);

// The currency box left with a code: the code as the currency list spells it into the header
// and, where the family's rate follows the currency, Kurs = the home value of 1 unit at the date
// of supply (the rate missing: the message and Kurs stays). False when no currency has the
// code (the form opens the currency list). An empty code clears the currency and sets Kurs 1.
bool ExitMena(RizeniDokladu& r, const QString& kod);

// The text of a currency without a usable rate at the date.
QString TextChybiKurs(const QString& kod, const QDate& datum);

} // namespace brix::doklad
