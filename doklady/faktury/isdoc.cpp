/*
 * Writes issued invoices as ISDOC XML and exports them to files. IsdocFaktury walks one loaded
 * invoice in the schema's order: the header, both parties through strana, the priced lines, the
 * per-rate tax totals and the monetary totals from Souhrn, then the payment details when ucetFirmy
 * finds an account. ChybaIsdoc checks an invoice before it is written. exportuj reads every
 * requested number and collects all errors before anything changes, stores the missing UUIDs in
 * one transaction, then writes each file through zapisCely, removing the files already written if
 * one fails. ExportIsdoc names the files by invoice number in a directory, and
 * ExportIsdocDoSouboru writes one invoice to a given path.
 */
#include "isdoc.h"

#include "database.h"
#include "faktura.h"
#include "table.h"
#include "util/iban.h"
#include "util/nastaveni.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <QXmlStreamWriter>

#include <functional>
#include <optional>

namespace brix::faktura {

namespace {

// Serves as both the default namespace and the root element's namespace, so the child elements,
// written without a namespace, fall under it.
const QString kNamespace = QStringLiteral("http://isdoc.cz/namespace/2013");
// The header table whose ISDOC_UUID field receives the identifiers assigned during an export.
const QString kHlavicky = QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV");

// An amount as the schema's decimal with two places.
QString castka(Decimal x) {
    // Rounded to the cent by NaSetiny, then printed with a dot whatever the locale, e.g. 1234.5
    // gives "1234.50".
    return NaSetiny(x).toString(2, u'.');
}

// A unit price: two places, up to four where they carry something.
QString cena(Decimal x) {
    // Printed with four places, then at most two trailing zeros chopped: 12.5000 becomes "12.50",
    // 12.3450 becomes "12.345", and 1.2346 stays as it is.
    QString s = x.toString(4, u'.');
    for (int i = 0; i < 2 && s.endsWith(u'0'); ++i)
        s.chop(1);
    return s;
}

QString datum(const QDate& d) {
    // An ISO date such as "2023-04-05"; an invalid date gives an empty string, so the callers
    // check validity first where the element is optional.
    return d.toString(Qt::ISODate);
}

// The VAT of a line at its rate to the cent (the recapitulation rounds per rate).
Decimal dphRadku(Decimal zaklad, int sazba) {
    // E.g. a base of 99.99 at 21 % gives 20.9979, which becomes 21.00.
    return NaSetiny(zaklad * Decimal(sazba) / Decimal(100));
}

// A thin layer over QXmlStreamWriter that writes into a QByteArray; every text element goes
// through TextProXml, and each start needs a matching end.
class Zapis {
public:
    // The writer keeps the pointer, so the array must outlive the Zapis; IsdocFaktury declares it
    // before the Zapis for that reason.
    explicit Zapis(QByteArray* out) : w_(out) { w_.setAutoFormatting(true); }
    QXmlStreamWriter& w() { return w_; }
    // Only the value is filtered; the element name is written as given.
    void text(const QString& name, const QString& value) {
        w_.writeTextElement(name, TextProXml(value));
    }
    void start(const QString& name) { w_.writeStartElement(name); }
    void end() { w_.writeEndElement(); }

private:
    QXmlStreamWriter w_;
};

// One party's data; cislo is the partner's number, passed as 0 for the supplier so that no UserID
// is written for it.
struct Strana {
    QString ico, dic, nazev, ulice, mesto, psc, telefon, email;
    qint64 cislo = 0;
};

// The country is written as the Czech Republic for every party.
void strana(Zapis& z, const Strana& s) {
    z.start(QStringLiteral("Party"));
    z.start(QStringLiteral("PartyIdentification"));
    // Written only for a positive number, so the supplier never gets one.
    if (s.cislo > 0) z.text(QStringLiteral("UserID"), QString::number(s.cislo));
    // Without an IČO the VAT number (a customer abroad), else the partner's number.
    z.text(QStringLiteral("ID"), !s.ico.isEmpty()   ? s.ico
                                 : !s.dic.isEmpty() ? QString(s.dic).remove(u' ')
                                                    : QString::number(s.cislo));
    z.end();
    z.start(QStringLiteral("PartyName"));
    z.text(QStringLiteral("Name"), s.nazev);
    z.end();
    z.start(QStringLiteral("PostalAddress"));
    // Splits e.g. "Dlouhá 12/3a" into the street "Dlouhá" and the building number "12/3a".
    const auto [ulice, cislo] = UliceACislo(s.ulice);
    z.text(QStringLiteral("StreetName"), ulice);
    z.text(QStringLiteral("BuildingNumber"), cislo);
    z.text(QStringLiteral("CityName"), s.mesto);
    // Spaces removed, so "110 00" is written as "11000".
    z.text(QStringLiteral("PostalZone"), QString(s.psc).remove(u' '));
    z.start(QStringLiteral("Country"));
    z.text(QStringLiteral("IdentificationCode"), QStringLiteral("CZ"));
    z.text(QStringLiteral("Name"), QStringLiteral("Česká republika"));
    z.end();
    z.end();
    // The tax scheme appears only for a party with a VAT number.
    if (!s.dic.isEmpty()) {
        z.start(QStringLiteral("PartyTaxScheme"));
        z.text(QStringLiteral("CompanyID"), QString(s.dic).remove(u' '));
        z.text(QStringLiteral("TaxScheme"), QStringLiteral("VAT"));
        z.end();
    }
    // The contact element is left out when there is neither a telephone nor an e-mail.
    if (!s.telefon.isEmpty() || !s.email.isEmpty()) {
        z.start(QStringLiteral("Contact"));
        if (!s.telefon.isEmpty()) z.text(QStringLiteral("Telephone"), s.telefon);
        if (!s.email.isEmpty()) z.text(QStringLiteral("ElectronicMail"), s.email);
        z.end();
    }
    z.end();
}

// Writes an element with its amount in CZK and, for an invoice in a currency, the "Curr"
// element before or after it as the schema orders them.
void dvojice(Zapis& z, bool cizi, bool ciziPrvni, const QString& name, Decimal czk, Decimal curr) {
    // E.g. for "TaxAmount" on an invoice in euros with ciziPrvni set, "TaxAmountCurr" precedes
    // "TaxAmount"; in CZK only "TaxAmount" is written.
    if (cizi && ciziPrvni) z.text(name + QStringLiteral("Curr"), castka(curr));
    z.text(name, castka(czk));
    if (cizi && !ciziPrvni) z.text(name + QStringLiteral("Curr"), castka(curr));
}

// The company's account for the payment: the Czech account of the IBAN or of the account
// field, the bank's name, the IBAN and the BIC.
struct UcetFirmy {
    QString cislo, banka, nazev, iban, bic;
};

// Each of the two sources completes the other: an account without a valid IBAN gets one built from
// it, and a valid IBAN without an account field gets the account derived from it. With neither,
// nullopt leaves the payment details out of the document.
std::optional<UcetFirmy> ucetFirmy(const UdajeFirmy& firma) {
    std::optional<CeskyUcet> ucet = RozeberCeskyUcet(firma.Ucet);
    QString iban = IBANElektronicky(firma.IBAN);
    // An invalid IBAN is dropped so that it can be rebuilt from the account field.
    if (!PlatnyIBAN(iban)) iban.clear();
    if (!ucet && !iban.isEmpty()) ucet = CeskyUcetZIBAN(iban);
    if (ucet && iban.isEmpty()) iban = IBANCeskehoUctu(*ucet);
    if (!ucet && iban.isEmpty()) return std::nullopt;
    UcetFirmy u;
    if (ucet) {
        // A prefix is joined to the number with a hyphen; with no Czech account the IBAN itself
        // serves as the account's ID.
        u.cislo = ucet->predcisli.isEmpty() ? ucet->cislo : ucet->predcisli + u'-' + ucet->cislo;
        u.banka = ucet->banka;
    } else {
        u.cislo = iban;
    }
    u.nazev = firma.Banka;
    u.iban = iban;
    const QString bic = IBANElektronicky(firma.BIC);
    // The BIC is kept only when ChybaBIC reports no error; otherwise the element is written empty.
    if (ChybaBIC(bic).isEmpty()) u.bic = bic;
    return u;
}

} // namespace

QString SouborIsdoc(const Faktura& f) {
    // E.g. invoice 315 is written as "315.isdoc".
    return QString::number(f.cislo) + QStringLiteral(".isdoc");
}

QString TextProXml(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A high surrogate followed by a low one is copied as one character; a lone surrogate lies
        // in U+D800–U+DFFF, outside the allowed ranges, and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool dovoleny = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                              (u >= 0xE000 && u <= 0xFFFD);
        if (dovoleny) out += c;
    }
    return out;
}

std::pair<QString, QString> UliceACislo(const QString& ulice) {
    // The building number is the last token: digits, then optional word characters, then
    // optionally "/" and more of the same; "U Lípy 7b" gives ("U Lípy", "7b"), while "Náměstí" has
    // no number and gives ("Náměstí", "").
    static const QRegularExpression re(QStringLiteral("^(.*\\S)\\s+(\\d+[\\w]*(?:/\\d+\\w*)?)$"));
    // Collapsing the whitespace first lets the pattern rely on single spaces and trimmed ends.
    const QString s = ulice.simplified();
    const QRegularExpressionMatch m = re.match(s);
    if (m.hasMatch()) return {m.captured(1), m.captured(2)};
    return {s, QString()};
}

QString NoveUuidIsdoc() {
    // A random UUID, lowercase and without braces, the form stored and written to the document.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

// Returns the first problem found as a message naming the invoice, or an empty string when the
// invoice can be exported. The invoice must already carry a valid UUID, which is why exportuj
// lends a temporary one before calling this.
QString ChybaIsdoc(const Faktura& f, const UdajeFirmy& firma) {
    const QString kdo = f.popis();
    if (firma.ICO.trimmed().isEmpty() || firma.Nazev.trimmed().isEmpty())
        return QStringLiteral("%1: údaje o firmě nemají název nebo IČO.").arg(kdo);
    if (!f.vystaveni.isValid()) return QStringLiteral("%1 nemá datum vystavení.").arg(kdo);
    // A customer abroad is known by his VAT number; at home by his IČO.
    const QString dic = f.odberatel.dic.trimmed().toUpper();
    // E.g. "de123" becomes "DE123" and counts as foreign, while "cz123" counts as domestic.
    const bool zahranicni = !dic.isEmpty() && !dic.startsWith(QLatin1String("CZ"));
    // An IČO is required only when the company pays VAT and the customer is not foreign.
    if (firma.PlatceDPH && f.odberatel.ico.trimmed().isEmpty() && !zahranicni)
        return QStringLiteral("%1: odběratel nemá IČO.").arg(kdo);
    if (f.odberatel.nazev.trimmed().isEmpty() && f.odberatel.jmeno.trimmed().isEmpty())
        return QStringLiteral("%1: odběratel nemá název.").arg(kdo);
    bool radek = false;
    for (const PolozkaFaktury& p : f.polozky) {
        // Text-only lines are skipped; at least one priced line must remain, and each needs a VAT
        // rate when the company pays VAT.
        if (p.jenText()) continue;
        radek = true;
        if (firma.PlatceDPH && !p.sazba)
            return QStringLiteral("%1: položka %2 nemá sazbu DPH.").arg(kdo).arg(p.porCis);
    }
    if (!radek) return QStringLiteral("%1 nemá žádnou položku s cenou.").arg(kdo);
    if (f.vCiziMene() && f.kurs <= Decimal())
        return QStringLiteral("%1 v měně %2 nemá kurs.").arg(kdo, f.mena());
    // An empty or malformed identifier parses to a null QUuid.
    if (QUuid::fromString(f.uuid).isNull())
        return QStringLiteral("%1 nemá identifikátor elektronické faktury.").arg(kdo);
    return QString();
}

QByteArray IsdocFaktury(const Faktura& f, const UdajeFirmy& firma) {
    const SouhrnFaktury souhrn = Souhrn(f);
    const bool cizi = f.vCiziMene();
    const bool platce = firma.PlatceDPH;
    QByteArray out;
    Zapis z(&out);
    QXmlStreamWriter& w = z.w();
    w.writeStartDocument();
    w.writeDefaultNamespace(kNamespace);
    w.writeStartElement(kNamespace, QStringLiteral("Invoice"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("6.0.2"));
    // 1 an invoice (a tax document), 4 an advance invoice (not a tax document).
    z.text(QStringLiteral("DocumentType"),
           f.zalohova() ? QStringLiteral("4") : QStringLiteral("1"));
    z.text(QStringLiteral("ID"), QString::number(f.cislo));
    z.text(QStringLiteral("UUID"), f.uuid);
    z.text(QStringLiteral("IssuingSystem"), QStringLiteral("Brix"));
    z.text(QStringLiteral("IssueDate"), datum(f.vystaveni));
    // An advance invoice is not a tax document, so it has no tax point date.
    if (f.plneni.isValid() && !f.zalohova())
        z.text(QStringLiteral("TaxPointDate"), datum(f.plneni));
    z.text(QStringLiteral("VATApplicable"),
           platce ? QStringLiteral("true") : QStringLiteral("false"));
    z.text(QStringLiteral("ElectronicPossibilityAgreementReference"), QString());
    QStringList texty;
    for (const PolozkaFaktury& p : f.polozky)
        if (p.jenText() && !p.nazev.trimmed().isEmpty()) texty << p.nazev.trimmed();
    if (!texty.isEmpty()) z.text(QStringLiteral("Note"), texty.join(u'\n'));
    z.text(QStringLiteral("LocalCurrencyCode"), QStringLiteral("CZK"));
    if (cizi) z.text(QStringLiteral("ForeignCurrencyCode"), f.mena());
    // E.g. a rate of 25.3400 is written as "25.34"; an invoice in CZK is written with a rate of 1.
    z.text(QStringLiteral("CurrRate"), cizi ? cena(f.kurs) : QStringLiteral("1"));
    z.text(QStringLiteral("RefCurrRate"), QStringLiteral("1"));

    z.start(QStringLiteral("AccountingSupplierParty"));
    strana(z, {firma.ICO.trimmed(), firma.DIC.trimmed(), firma.Nazev, firma.Ulice, firma.Mesto,
               firma.PSC, firma.Telefon, firma.Email, 0});
    z.end();
    z.start(QStringLiteral("AccountingCustomerParty"));
    const Odberatel& o = f.odberatel;
    // A name and a first name are joined with a space; without a first name the name is written
    // alone.
    const QString nazev =
        o.jmeno.trimmed().isEmpty() ? o.nazev : o.nazev.trimmed() + u' ' + o.jmeno.trimmed();
    strana(z, {o.ico.trimmed(), o.dic.trimmed(), nazev.trimmed(), o.ulice, o.mesto, o.psc,
               o.telefon, o.email, o.cislo});
    z.end();
    // The order reference is written only when the invoice names an order, carrying the id "obj1".
    if (!f.oznObj.trimmed().isEmpty()) {
        z.start(QStringLiteral("OrderReferences"));
        z.start(QStringLiteral("OrderReference"));
        w.writeAttribute(QStringLiteral("id"), QStringLiteral("obj1"));
        z.text(QStringLiteral("SalesOrderID"), f.oznObj.trimmed());
        if (f.datumObj.isValid()) z.text(QStringLiteral("IssueDate"), datum(f.datumObj));
        z.end();
        z.end();
    }

    z.start(QStringLiteral("InvoiceLines"));
    for (const PolozkaFaktury& p : f.polozky) {
        if (p.jenText()) continue;
        // For a company that does not pay VAT, every line goes out at 0 %.
        const int sazba = platce ? p.celaSazba() : 0;
        // Each line's VAT is rounded separately from its own net amount, in CZK and in the
        // currency, so the lines' tax need not add up exactly to the per-rate totals from Souhrn.
        const Decimal dph = dphRadku(p.pcNettoC, sazba);
        const Decimal dphCizi = cizi ? dphRadku(p.cenaCiziC, sazba) : Decimal();
        z.start(QStringLiteral("InvoiceLine"));
        z.text(QStringLiteral("ID"), QString::number(p.porCis));
        w.writeStartElement(QStringLiteral("InvoicedQuantity"));
        // The unit goes in as an attribute, outside Zapis::text, so it is filtered here.
        if (!p.druhMn.trimmed().isEmpty())
            w.writeAttribute(QStringLiteral("unitCode"), TextProXml(p.druhMn.trimmed()));
        // The quantity is formatted like a price: 3 gives "3.00", 2.125 gives "2.125".
        w.writeCharacters(cena(p.mnozstvi));
        w.writeEndElement();
        if (cizi) z.text(QStringLiteral("LineExtensionAmountCurr"), castka(p.cenaCiziC));
        z.text(QStringLiteral("LineExtensionAmount"), castka(p.pcNettoC));
        if (cizi)
            z.text(QStringLiteral("LineExtensionAmountTaxInclusiveCurr"),
                   castka(p.cenaCiziC + dphCizi));
        z.text(QStringLiteral("LineExtensionAmountTaxInclusive"), castka(p.pcNettoC + dph));
        z.text(QStringLiteral("LineExtensionTaxAmount"), castka(dph));
        // The price of one unit: the line over its quantity (the item's price may be per a
        // packing factor).
        const Decimal jednotkova = p.mnozstvi.isZero() ? p.pcNetto : p.pcNettoC / p.mnozstvi;
        z.text(QStringLiteral("UnitPrice"), cena(jednotkova));
        // Not rounded to the cent: 62.50 at 21 % gives 75.625, written as "75.625".
        z.text(QStringLiteral("UnitPriceTaxInclusive"),
               cena(jednotkova + jednotkova * Decimal(sazba) / Decimal(100)));
        z.start(QStringLiteral("ClassifiedTaxCategory"));
        z.text(QStringLiteral("Percent"), QString::number(sazba));
        z.text(QStringLiteral("VATCalculationMethod"), QStringLiteral("0"));
        z.text(QStringLiteral("VATApplicable"),
               platce ? QStringLiteral("true") : QStringLiteral("false"));
        z.end();
        if (!p.poznamka.trimmed().isEmpty()) z.text(QStringLiteral("Note"), p.poznamka.trimmed());
        z.start(QStringLiteral("Item"));
        z.text(QStringLiteral("Description"), p.nazev.trimmed());
        const QString ean = p.ean.trimmed();
        const QString objCis = p.objCis.trimmed();
        // The EAN goes into the catalogue identification, and the seller's identification takes
        // the EAN or, without one, the order code.
        if (!ean.isEmpty()) {
            z.start(QStringLiteral("CatalogueItemIdentification"));
            z.text(QStringLiteral("ID"), ean);
            z.end();
        }
        // The seller's identification: the EAN, and the order code beside it.
        const QString prvni = ean.isEmpty() ? objCis : ean;
        if (!prvni.isEmpty()) {
            z.start(QStringLiteral("SellersItemIdentification"));
            z.text(QStringLiteral("ID"), prvni);
            z.end();
        }
        // The secondary identification appears only when both exist, so the order code is never
        // written twice.
        if (!ean.isEmpty() && !objCis.isEmpty()) {
            z.start(QStringLiteral("SecondarySellersItemIdentification"));
            z.text(QStringLiteral("ID"), objCis);
            z.end();
        }
        z.end();
        z.end();
    }
    z.end();

    z.start(QStringLiteral("TaxTotal"));
    for (const SazbaSouhrnu& s : souhrn.sazby) {
        // The per-rate recapitulation comes from Souhrn; a company that does not pay VAT writes
        // each rate as 0.
        const int sazba = platce ? s.sazba : 0;
        z.start(QStringLiteral("TaxSubTotal"));
        // Inside TaxTotal the currency amount precedes the CZK one; in LegalMonetaryTotal below it
        // follows.
        dvojice(z, cizi, true, QStringLiteral("TaxableAmount"), s.zaklad, s.zakladCizi);
        dvojice(z, cizi, true, QStringLiteral("TaxAmount"), s.dph, s.dphCizi);
        dvojice(z, cizi, true, QStringLiteral("TaxInclusiveAmount"), s.zaklad + s.dph,
                s.zakladCizi + s.dphCizi);
        // Nothing is claimed through advances, so the already-claimed amounts are zero and the
        // difference amounts equal the full ones.
        dvojice(z, cizi, true, QStringLiteral("AlreadyClaimedTaxableAmount"), {}, {});
        dvojice(z, cizi, true, QStringLiteral("AlreadyClaimedTaxAmount"), {}, {});
        dvojice(z, cizi, true, QStringLiteral("AlreadyClaimedTaxInclusiveAmount"), {}, {});
        dvojice(z, cizi, true, QStringLiteral("DifferenceTaxableAmount"), s.zaklad, s.zakladCizi);
        dvojice(z, cizi, true, QStringLiteral("DifferenceTaxAmount"), s.dph, s.dphCizi);
        dvojice(z, cizi, true, QStringLiteral("DifferenceTaxInclusiveAmount"), s.zaklad + s.dph,
                s.zakladCizi + s.dphCizi);
        z.start(QStringLiteral("TaxCategory"));
        z.text(QStringLiteral("Percent"), QString::number(sazba));
        z.text(QStringLiteral("TaxScheme"), QStringLiteral("VAT"));
        z.text(QStringLiteral("VATApplicable"),
               platce ? QStringLiteral("true") : QStringLiteral("false"));
        z.end();
        z.end();
    }
    dvojice(z, cizi, true, QStringLiteral("TaxAmount"), souhrn.dph, souhrn.dphCizi);
    z.end();

    const Decimal sDph = souhrn.zaklad + souhrn.dph;
    const Decimal sDphCizi = souhrn.zakladCizi + souhrn.dphCizi;
    z.start(QStringLiteral("LegalMonetaryTotal"));
    dvojice(z, cizi, false, QStringLiteral("TaxExclusiveAmount"), souhrn.zaklad, souhrn.zakladCizi);
    dvojice(z, cizi, false, QStringLiteral("TaxInclusiveAmount"), sDph, sDphCizi);
    dvojice(z, cizi, false, QStringLiteral("AlreadyClaimedTaxExclusiveAmount"), {}, {});
    dvojice(z, cizi, false, QStringLiteral("AlreadyClaimedTaxInclusiveAmount"), {}, {});
    dvojice(z, cizi, false, QStringLiteral("DifferenceTaxExclusiveAmount"), souhrn.zaklad,
            souhrn.zakladCizi);
    dvojice(z, cizi, false, QStringLiteral("DifferenceTaxInclusiveAmount"), sDph, sDphCizi);
    // The rounding exists only in CZK, so on an invoice in a currency its Curr element is written
    // as 0.00.
    dvojice(z, cizi, false, QStringLiteral("PayableRoundingAmount"), souhrn.zaokrouhleni, {});
    dvojice(z, cizi, false, QStringLiteral("PaidDepositsAmount"), {}, {});
    dvojice(z, cizi, false, QStringLiteral("PayableAmount"), souhrn.celkem, souhrn.celkemCizi);
    z.end();

    if (const std::optional<UcetFirmy> u = ucetFirmy(firma)) {
        z.start(QStringLiteral("PaymentMeans"));
        z.start(QStringLiteral("Payment"));
        // The paid amount is in the invoice's currency: in the foreign currency when there is one,
        // else in CZK.
        z.text(QStringLiteral("PaidAmount"), castka(cizi ? souhrn.celkemCizi : souhrn.celkem));
        // 42: a payment to a bank account.
        z.text(QStringLiteral("PaymentMeansCode"), QStringLiteral("42"));
        z.start(QStringLiteral("Details"));
        z.text(QStringLiteral("PaymentDueDate"),
               datum(f.splatnost.isValid() ? f.splatnost : f.vystaveni));
        z.text(QStringLiteral("ID"), u->cislo);
        z.text(QStringLiteral("BankCode"), u->banka);
        z.text(QStringLiteral("Name"), u->nazev);
        z.text(QStringLiteral("IBAN"), u->iban);
        z.text(QStringLiteral("BIC"), u->bic);
        // The variable symbol is the invoice number.
        z.text(QStringLiteral("VariableSymbol"), QString::number(f.cislo));
        z.end();
        z.end();
        z.end();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

namespace {

// The file written beside its name and renamed onto it once every byte is there: a failed
// write leaves no part of a document under the name. (No flush to the platter per file: a
// thousand invoices must not wait for a thousand of them.)
bool zapisCely(const QString& soubor, const QByteArray& bajty, QString* duvod) {
    // The temporary file sits beside the target with ".part" appended.
    const QString docasny = soubor + QStringLiteral(".part");
    QFile f(docasny);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *duvod = f.errorString();
        return false;
    }
    // Both the full byte count and a successful flush are required before the file counts as
    // written.
    const bool zapsano = f.write(bajty) == bajty.size() && f.flush();
    *duvod = f.errorString();
    f.close();
    // QFile::rename does not overwrite an existing file, so the old target is removed first; if
    // either step fails, the temporary file is deleted and the old target, if still there, is left
    // as it was.
    if (zapsano && (!QFile::exists(soubor) || QFile::remove(soubor)) &&
        QFile::rename(docasny, soubor))
        return true;
    // The write succeeded but the file could not take its final name; otherwise the write's own
    // error text stands.
    if (zapsano) *duvod = QStringLiteral("soubor nelze přejmenovat");
    QFile::remove(docasny);
    return false;
}

VysledekExportuIsdoc exportuj(Database& db, const UdajeFirmy& firma,
                              const std::vector<qint64>& cisla,
                              const std::function<QString(const Faktura&)>& cil) {
    VysledekExportuIsdoc out;
    CteniFaktur cteni(db);
    std::vector<Faktura> faktury;
    QStringList chyby;
    // Every number is read and checked before anything is stored or written, so a single bad
    // invoice aborts the whole export with all its messages.
    for (qint64 cislo : cisla) {
        std::optional<Faktura> f = cteni.nacti(cislo);
        if (!f) {
            chyby << QStringLiteral("Faktura %1 neexistuje.").arg(cislo);
            continue;
        }
        // A temporary UUID lets ChybaIsdoc pass its identifier check; clearing it afterwards marks
        // the invoices that still need a stored one.
        const bool bezUuid = QUuid::fromString(f->uuid).isNull();
        if (bezUuid) f->uuid = NoveUuidIsdoc();
        if (QString c = ChybaIsdoc(*f, firma); !c.isEmpty()) chyby << c;
        if (bezUuid) f->uuid.clear(); // kept only once the export goes ahead
        faktury.push_back(std::move(*f));
    }
    if (!chyby.isEmpty()) {
        out.chyba = chyby.join(u'\n');
        return out;
    }
    // An empty list of numbers is an error too.
    if (faktury.empty()) {
        out.chyba = QStringLiteral("Žádná faktura k exportu.");
        return out;
    }
    // The new UUIDs are stored together before a file names them.
    {
        // All the new UUIDs are saved in one transaction before any file is written. An invoice
        // whose header is not found still gets a UUID in its file, but the UUID is not stored.
        Table hlavicky(db, kHlavicky);
        hlavicky.open();
        Database::Transaction tr(db);
        for (Faktura& f : faktury) {
            if (!f.uuid.isEmpty()) continue;
            f.uuid = NoveUuidIsdoc();
            if (!hlavicky.findKey({f.cislo})) continue;
            hlavicky.edit();
            hlavicky.field(QStringLiteral("ISDOC_UUID")).setString(f.uuid);
            hlavicky.post();
        }
        tr.commit();
    }
    // Files are written in order; on the first failure every file written by this export is
    // removed and only the error is returned, though the UUIDs stored above remain.
    for (const Faktura& f : faktury) {
        const QString soubor = cil(f);
        QString duvod;
        if (!zapisCely(soubor, IsdocFaktury(f, firma), &duvod)) {
            for (const QString& s : std::as_const(out.soubory))
                QFile::remove(s);
            out.soubory.clear();
            out.chyba = QStringLiteral("Soubor \"%1\" nelze zapsat: %2")
                            .arg(QDir::toNativeSeparators(soubor), duvod);
            return out;
        }
        out.soubory << soubor;
    }
    return out;
}

} // namespace

VysledekExportuIsdoc ExportIsdoc(Database& db, const UdajeFirmy& firma,
                                 const std::vector<qint64>& cisla, const QString& adresar) {
    const QDir dir(adresar);
    // Each invoice gets the file named by its number in the directory; the lambda holds the
    // directory by reference, which is valid only during the call.
    return exportuj(db, firma, cisla,
                    [&](const Faktura& f) { return dir.filePath(SouborIsdoc(f)); });
}

VysledekExportuIsdoc ExportIsdocDoSouboru(Database& db, const UdajeFirmy& firma, qint64 cislo,
                                          const QString& soubor) {
    // Exports one invoice to the given path, whatever its number.
    return exportuj(db, firma, {cislo}, [&](const Faktura&) { return soubor; });
}

} // namespace brix::faktura
