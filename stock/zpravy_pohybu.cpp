/*
 * Maps each posting message kind to its caption and Czech text, and fills in the message's places
 * from the caller's arguments. `text` is the one table of kinds. `textPohybu` takes that table
 * text and substitutes up to three arguments. `zpravaPohybu` pairs the substituted text with the
 * table's caption or with a caption the caller supplies, giving the `Zprava` shown after a commit.
 */
#include "zpravy_pohybu.h"

#include "titulky.h"

namespace brix::sklad {

namespace {

// Holds a reference and a pointer, not copies, so a returned `Text` is cheap to make. The caption
// object it refers to must outlive it.
struct Text {
    const QString& caption;
    const char16_t* text;
};

// Each enumerator returns from its own case. The texts with %1, %2 or %3 expect that many
// arguments, as the header's comments on the enum name them.
Text text(ZpravaPohybu druh) {
    using Z = ZpravaPohybu;
    switch (druh) {
    case Z::DokladNeexistuje:
        return {caption::Upozorneni, u"Doklad číslo %1 neexistuje."};
    case Z::ZmenenyStav:
        return {caption::Upozorneni,
                u"Doklad mezitím změnil jiný uživatel, akce nebude provedena."};
    case Z::JizUzavren:
        return {caption::Varovani, u"Tento účet byl již uzavřen, akce nebude dokončena"};
    case Z::JizUzavrenVydej:
        return {caption::Varovani,
                u"Tento účet byl již uzavřen, opravu pohybu lze provést po stornu výdeje"};
    case Z::NeniUzavren:
        return {caption::Upozorneni, u"Tento účet není uzavřen, storno nebude provedeno"};
    case Z::BezStorna:
        return {caption::Upozorneni, u"Tento doklad nelze stornovat."};
    case Z::BezUzavreni:
        return {caption::Upozorneni, u"Tento doklad nelze uzavřít."};
    case Z::OpravaPohybu:
        return {caption::Varovani, u"Tento účet byl již uzavřen, budou provedeny opravy pohybů"};
    case Z::UzavreniSelhalo:
        return {caption::Chyba, u"Uzavření nebylo provedeno, doklad ani sklad se nezměnily."};
    case Z::StornoSelhalo:
        return {caption::Chyba, u"Storno nebylo provedeno, doklad ani sklad se nezměnily."};
    case Z::NenalezenVyrobek:
        return {caption::Varovani, u"Nenalezen výrobek číslo %1"};
    case Z::PohybNeprobehl:
        return {caption::Chyba, u"Skladový pohyb položky %1 neproběhl v pořádku"};
    case Z::NulovyFaktor:
        return {caption::Varovani, u"Faktor množství výrobku \"%1\" je nulový"};
    case Z::NulovyFaktorNaJedna:
        return {caption::Upozorneni, u"Faktor množství výrobku \"%1\" je nulový, měním na 1"};
    case Z::NenalezenaPolozka:
        return {caption::Varovani, u"Nenalezena položka %1,akce pro tuto položku nebude provedena"};
    case Z::NovaVetaZasoby:
        return {caption::Varovani, u"Nenalezena položka %1,bude vytvořena nová věta"};
    case Z::NeniVEvidenci:
        return {caption::Upozorneni, u"%1 není v evidenci výrobků"};
    case Z::ObsazenaFaktura:
        return {caption::Varovani, u"Zvyšuji číslo fa - obsazené"};
    case Z::ObsazenyDoklad:
        return {caption::Varovani, u"Zvyšuji číslo dokladu - obsazené"};
    case Z::NenalezenaFaktura:
        return {caption::Upozorneni, u"Nenalezena faktura %1,bude vytvořena nová Fa"};
    case Z::NenalezenUzDoklad:
        return {caption::Upozorneni, u"Nenalezen uz.doklad %1,bude vytvořen nový "};
    case Z::NenalezenaFakturaStorno:
        return {caption::Upozorneni,
                u"Nenalezena faktura %1,přepis položky faktury nebude proveden"};
    case Z::ChybiRada:
        return {caption::Chyba, u"Neexistující Typ_uctu,Druh dokladu (%1,%2) nelze uzavřít"};
    case Z::OtazkaUzavreni:
        return {caption::Dotaz, u"Chceš opravdu provést uzavření účtu"};
    case Z::OtazkaPresto:
        return {caption::Dotaz, u"Chceš účet opravdu uzavřít ?"};
    case Z::SoucetNesouhlasi:
        return {caption::Chyba, u"Součet cen položek nesouhlasí s hlavičkou"};
    case Z::ZastaveneDodavky:
        return {caption::Upozorneni, u"Firma ma zakázané dodávky, akce nebude provedena"};
    case Z::NeniVEvidenciKontrola:
        return {caption::Varovani, u"%1 není v evidenci výrobků"};
    case Z::JineObjCisOprava:
        return {caption::Dotaz, u"%1 nemá shodné obj.čís. s databází výrobků,mám jej opravit ?"};
    case Z::JineObjCis:
        return {caption::Varovani, u"%1 nemá shodné obj.čís. s databází výrobků"};
    case Z::JineCisloVyrobku:
        return {caption::Varovani, u"%1 nemá shodné číslo výrobku s databází výrobků"};
    case Z::MaloNaSklade:
        return {caption::Varovani, u"%1 není na skladě v dostatečném množství"};
    case Z::PrijemNepripraven:
        return {caption::Informace,
                u"Pro příjem na sklad není tento modul připraven, skladový pohyb se neprovede"};
    case Z::VystavilVyskladnil:
        return {caption::Dotaz, u"Položka \"Vystavil\" nebo \"Vyskladnil\" není vyplněna,chcete "
                                u"opravdu provést uzavření účtu ?"};
    case Z::JinyRezim:
        return {caption::Varovani, u"Uzavírat lze pouze druh účtu -%1"};
    case Z::DlouheCisloNavazneho:
        return {caption::Chyba,
                u"Číslo dokladu %1 se nevejde do %2 znaků pole %3, uzavření nebude provedeno"};
    }
    // Reached only for a value outside the enum, such as an integer cast to it. It yields an error
    // caption with an empty text rather than no message.
    return {caption::Chyba, u""};
}

} // namespace

QString textPohybu(ZpravaPohybu druh, const QStringList& argumenty) {
    // The literal is null-terminated UTF-16, so it converts without a length.
    const QString t = QString::fromUtf16(text(druh).text);
    // All at once: a key or a number that holds "%1" is not read as a place for the next one.
    switch (argumenty.size()) {
    // With no arguments the text comes back untouched. A text that has a place, such as
    // `NenalezenVyrobek`, then still shows "%1".
    case 0:
        return t;
    // For example, `DokladNeexistuje` with {"42"} gives "Doklad číslo 42 neexistuje.".
    case 1:
        return t.arg(argumenty[0]);
    case 2:
        return t.arg(argumenty[0], argumenty[1]);
    // Three or more arguments: only the first three are used, and any further ones are dropped.
    default:
        return t.arg(argumenty[0], argumenty[1], argumenty[2]);
    }
}

// An empty `caption` keeps the table's caption. A non-empty one replaces only the caption, and the
// text still comes from the table with the same arguments.
Zprava zpravaPohybu(ZpravaPohybu druh, const QStringList& argumenty, const QString& caption) {
    return {caption.isEmpty() ? text(druh).caption : caption, textPohybu(druh, argumenty)};
}

} // namespace brix::sklad
