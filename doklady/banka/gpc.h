#pragma once
// The Czech banks' fixed-width statement file ("GPC"): records of 128 characters in
// Windows-1250, one a line (CR LF, LF accepted), sliced after decoding. A record "074" opens a
// statement, each "075" after it is one of its items, records "076" to "079" (the banks' notes
// and extra lines) are skipped; one file may hold several statements.
//
// What the reader promises: a file reads whole or not at all. Any fault (a line not of 128
// characters, a letter where digits belong, a date that is none, a currency other than the
// crown, an item of another account or before any statement, turnovers that are not the sums of
// their items, balances that do not add up) answers one Czech message naming the file and the
// line, and no statement. Amounts stay in hellers, exactly.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

namespace brix::banka {

// Transaction codes of an item: debit, credit and their reversals.
enum KodGpc { Debet = 1, Kredit = 2, StornoDebetu = 4, StornoKreditu = 5 };

struct PolozkaGpc {
    QString ucet;           // own account, 16 digits as written
    QString predcisliProti; // counter-account prefix, 6 digits
    QString cisloProti;     // counter-account number, 10 digits
    QString idTransakce;    // 13 characters
    qint64 castka = 0;      // hellers, never negative; the code says which way
    int kod = Kredit;       // KodGpc
    QString varSymbol;      // 10 digits
    QString kodBanky;       // counter-bank code, 4 digits
    QString konstSymbol;    // 4 digits
    QString specSymbol;     // 10 digits
    QDate datumValuty;
    QString nazev; // counter-party's name, 20 characters, trailing blanks dropped
    QDate datumZauctovani;
    int radek = 0; // line in the file (1-based)

    // Incoming (credit and its reversal) or outgoing.
    bool prijem() const { return kod == Kredit || kod == StornoKreditu; }
    // The signed amount of the item on its side: reversals count negative.
    qint64 castkaSeZnamenkem() const {
        return kod == StornoDebetu || kod == StornoKreditu ? -castka : castka;
    }
};

struct VypisGpc {
    QString ucet;  // own account, 16 digits
    QString nazev; // 20 characters, trailing blanks dropped
    QDate datumStarehoZustatku;
    qint64 staryZustatek = 0; // hellers, signed
    qint64 novyZustatek = 0;
    qint64 obratDebet = 0;
    qint64 obratKredit = 0;
    int cislo = 0; // statement number, 3 digits
    QDate datum;
    int radek = 0;
    QVector<PolozkaGpc> polozky;
};

struct CteniGpc {
    QVector<VypisGpc> vypisy;
    QString chyba; // empty when the file read whole
    int radek = 0; // the line the fault lies on
    bool ok() const { return chyba.isEmpty(); }
};

// Reads a statement file; `soubor` is the name the messages give it.
CteniGpc ctiGpc(const QByteArray& bytes, const QString& soubor);

// Writes statements as a bank does (CR LF, Windows-1250); the record the reader reads back is
// the one given. Names longer than 20 characters are cut, numbers are zero-padded.
QByteArray zapisGpc(const QVector<VypisGpc>& vypisy);

// The counter-account as it is written: "prefix-number" without leading zeros, the number
// alone when there is no prefix; empty when both are zero.
QString ucetProti(const PolozkaGpc& p);
// A symbol without its leading zeros ("0000001234" -> "1234", "0000000000" -> "").
QString bezNul(const QString& symbol);

} // namespace brix::banka
