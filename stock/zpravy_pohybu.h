#pragma once
// What the posting engine and the closing holders have to say, each message a value of one
// enum; every Czech text and caption of posting is in zpravy_pohybu.cpp and nowhere else. The
// captions are the platform's ("Chyba", "Varování", ...).

#include <QString>
#include <QStringList>

namespace brix::sklad {

// A message the posting has for the user, shown after the commit.
struct Zprava {
    QString caption;
    QString text;
    friend bool operator==(const Zprava&, const Zprava&) = default;
};

enum class ZpravaPohybu {
    // The document and its state.
    DokladNeexistuje, // %1 the number
    ZmenenyStav,      // another copy changed the document meanwhile
    JizUzavren,       // closing a closed document of a family without correction
    JizUzavrenVydej,  // ... of delivery notes: correct after reversing the issue
    NeniUzavren,      // reversing a document that is not closed
    BezStorna,        // the family has no reversal
    BezUzavreni,      // the family moves no stock: its documents are not closed here
    OpravaPohybu,     // closing a closed document runs the correction
    UzavreniSelhalo,  // a storage failure rolled the closing back
    StornoSelhalo,    // ... the reversal
    // The items.
    NenalezenVyrobek,    // %1 the product number; the item is not posted
    PohybNeprobehl,      // %1 the product key; the item's (or component's) movement is not posted
    NulovyFaktor,        // %1 the product key; the unit price stays the price
    NulovyFaktorNaJedna, // %1 the product key; goods received take the factor as 1
    NenalezenaPolozka,   // %1 the item number; the correction skips it
    NovaVetaZasoby,      // %1 the product number; the correction creates its stock level
    NeniVEvidenci,       // %1 the product key (reversal, the product is gone)
    // The follow-up document.
    ObsazenaFaktura,         // an invoice number stepped over
    ObsazenyDoklad,          // a closed cash document's number stepped over
    NenalezenaFaktura,       // %1 the number; a new invoice is made
    NenalezenUzDoklad,       // %1 the number; a new closed document is made
    NenalezenaFakturaStorno, // %1 the number; the reversal leaves it
    ChybiRada,               // %1 the type, %2 the kind
    // The checks before closing.
    OtazkaUzavreni,        // "Chceš opravdu provést uzavření účtu"
    OtazkaPresto,          // "Chceš účet opravdu uzavřít ?"
    SoucetNesouhlasi,      // the header's total against its items
    ZastaveneDodavky,      // the partner's deliveries are stopped
    NeniVEvidenciKontrola, // %1 the key
    JineObjCisOprava,      // %1 the key; a question
    JineObjCis,            // %1 the key
    JineCisloVyrobku,      // %1 the key
    MaloNaSklade,          // %1 the key
    PrijemNepripraven,     // a money-out cash document moves no stock
    VystavilVyskladnil,    // a delivery note without its issuer or dispatcher; a question
    JinyRezim,             // %1 "Převodka" or "Výdejka": a register closes its own mode only
    DlouheCisloNavazneho,  // %1 the number, %2 the width, %3 the field: nothing written
};

// The message with its caption; `argumenty` replace %1, %2 in order. `caption` replaces the
// message's own caption where a family words it otherwise.
Zprava zpravaPohybu(ZpravaPohybu druh, const QStringList& argumenty = {},
                    const QString& caption = {});
// Its text alone.
QString textPohybu(ZpravaPohybu druh, const QStringList& argumenty = {});

} // namespace brix::sklad
