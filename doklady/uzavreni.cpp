/*
 * Runs the closing and the reversal of a document for the family that `rodina_` points to.
 * `uzavri` finds the header, asks the family's hooks and the closing question, and then takes one
 * of two paths. A header in state "2" is either refused or announced as a correction. Any other
 * header goes through `spolecnyZacatek` before the posting engine writes and its messages are
 * shown. `KontrolaPolozky` only returns findings for one item, and `spolecnyZacatek` decides which
 * are shown and which are asked. `posledni_` is reset at the start of each closing or reversal, so
 * it always describes the latest call.
 */
#include "uzavreni.h"

#include "datacis.h"
#include "platform.h"
#include "rodina.h"
#include "util/nastaveni.h"
#include "util/text_utils.h"

namespace brix::sklad {

namespace {

// Any caption that matches none of the four named ones gets the warning icon.
MessageIcon ikona(const QString& c) {
    if (c == caption::Chyba) return MessageIcon::Error;
    if (c == caption::Dotaz) return MessageIcon::Question;
    if (c == caption::Informace || c == caption::Zprava) return MessageIcon::Information;
    return MessageIcon::Warning;
}

// "  1234,50": eight places, two decimals.
QString castka8(Decimal d) {
    // A positive field width right-aligns the text with spaces; a longer text is not cut.
    return QStringLiteral("%1").arg(d.toString(2), 8);
}

} // namespace

std::vector<NalezKontroly> KontrolaPolozky(TDataCis& dm, KontextPohybu& kontext,
                                           const RodinaDokladu& rodina,
                                           const RecordSource* hlavicka,
                                           const RecordSource& polozka) {
    std::vector<NalezKontroly> out;
    const KontrolaRodiny& k = rodina.kontrola;
    // The settings choose the item field used as the key, so `klic` can be a product number or
    // another code.
    const QString klic = textPole(polozka, kontext.nastaveni().klicVyrobku);
    // The stock read below always uses this number, even when the product was found by `klic`.
    const qint64 cisVyr = cisloPole(polozka, QStringLiteral("Cis_Vyr"));
    bool nalezen = false;
    qint64 cisloVyrobku = 0;
    QString objCisVyrobku;
    // This branch needs all three: the family checks by key, the program setting is on, and the
    // key field is named Cis_Vyr in any letter case.
    if (k.podleKlice && nastaveniProgramu().hledaniDleCislaVyrobku() &&
        kontext.nastaveni().klicVyrobku.compare(QLatin1String("Cis_Vyr"), Qt::CaseInsensitive) ==
            0) {
        // A key that is the product's number finds it by the primary key on the context's own
        // cursor: the data module's cursor would ask by a condition for every item.
        bool cislo = false;
        // A key that does not parse as a whole number leaves `cislo` false, so the product counts
        // as missing instead of being looked up as 0; for example "  125 " gives 125.
        const qint64 n = OrizniVpravo(klic).trimmed().toLongLong(&cislo);
        nalezen = cislo && kontext.najdiVyrobek(n);
        if (nalezen) {
            cisloVyrobku = n;
            objCisVyrobku = textPole(kontext.vyrobky(), QStringLiteral("ObjCis"));
        }
    } else if (k.podleKlice) {
        // The data module's lookup moves its product cursor, which is why the number and order
        // code are then read from `dm.TableVyr`.
        nalezen = dm.NajdiVyrobek(klic);
        if (nalezen) {
            cisloVyrobku = cisloPole(*dm.TableVyr, QStringLiteral("Cis_vyr"));
            objCisVyrobku = textPole(*dm.TableVyr, QStringLiteral("ObjCis"));
        }
    } else {
        // With no key check the item's own number is the lookup, so `cisloVyrobku` equals `cisVyr`
        // and no number mismatch can arise.
        nalezen = kontext.najdiVyrobek(cisVyr);
        if (nalezen) {
            cisloVyrobku = cisVyr;
            objCisVyrobku = textPole(kontext.vyrobky(), QStringLiteral("ObjCis"));
        }
    }
    // Every finding's message takes the key as its argument; a question, or a family without a
    // caption, passes no family caption.
    const auto nalez = [&](NalezKontroly::Druh druh, ZpravaPohybu zprava, qint64 cislo = 0,
                           bool otazka = false) {
        out.push_back({druh,
                       zpravaPohybu(zprava, {klic}, otazka || !k.caption ? QString() : *k.caption),
                       cislo, otazka});
    };
    // Only a mismatch under HlasitCisloVyrobku turns this off.
    bool kontrolovatMnozstvi = true;
    if (!nalezen) {
        // A missing product still goes on to the stock comparison, because `kontrolovatMnozstvi`
        // stays true.
        nalez(NalezKontroly::Druh::Chybi, ZpravaPohybu::NeniVEvidenciKontrola);
    } else {
        switch (k.neshoda) {
        case KontrolaRodiny::Neshoda::OpravitCislo:
            // This is the only finding raised as a question; a Yes makes `spolecnyZacatek` rewrite
            // the item's Cis_Vyr to `cisloVyrobku`.
            if (cisloVyrobku != cisVyr)
                nalez(NalezKontroly::Druh::JineCislo, ZpravaPohybu::JineObjCisOprava, cisloVyrobku,
                      true);
            break;
        case KontrolaRodiny::Neshoda::HlasitCislo:
            if (cisloVyrobku != cisVyr)
                nalez(NalezKontroly::Druh::JineCislo, ZpravaPohybu::JineObjCis, cisloVyrobku);
            break;
        case KontrolaRodiny::Neshoda::HlasitCisloVyrobku:
            // Another product's stock says nothing of this item's.
            if (cisloVyrobku != cisVyr) {
                nalez(NalezKontroly::Druh::JineCislo, ZpravaPohybu::JineCisloVyrobku, cisloVyrobku);
                kontrolovatMnozstvi = false;
            }
            break;
        case KontrolaRodiny::Neshoda::HlasitObjCis:
            // Both order codes are trimmed, so surrounding spaces never make a mismatch.
            if (objCisVyrobku.trimmed() != textPole(polozka, QStringLiteral("ObjCis")).trimmed())
                nalez(NalezKontroly::Druh::JineObjCis, ZpravaPohybu::JineObjCis);
            break;
        }
    }
    if (kontrolovatMnozstvi && skladova(polozka)) {
        // The header's warehouse is used only when the family names a header field and a header
        // was passed; otherwise the item's Cis_Sklad is used.
        const QString sklad = !k.poleSkladuHlavicky.isEmpty() && hlavicka
                                  ? textPole(*hlavicka, k.poleSkladuHlavicky)
                                  : textPole(polozka, QStringLiteral("Cis_Sklad"));
        Decimal s;
        kontext.stavZasoby(cisVyr, sklad, &s, nullptr);
        const Decimal q = castkaPole(polozka, QStringLiteral("Mnozstvi"));
        // On an issue, stock 2 and quantity 5 is flagged, while a zero or negative quantity never
        // is; on a receipt, stock 2 and quantity -5 is flagged because 2 < 5.
        const bool malo = rodina.smer == Smer::Prijem ? s < -q : (s < q && q > Decimal());
        if (malo) nalez(NalezKontroly::Druh::MaloNaSklade, ZpravaPohybu::MaloNaSklade);
    }
    return out;
}

// The holder owns its own movement context on the data module's database, and `rodina_` stays a
// pointer so `setRodina` can swap the family later.
UzavreniDokladu::UzavreniDokladu(TDataCis& dm, const doklad::Rodina& rodina,
                                 NastaveniPohybu nastaveni)
    : dm_(dm), rodina_(&rodina),
      kontext_(std::make_unique<KontextPohybu>(dm.database(), std::move(nastaveni))) {}

UzavreniDokladu::~UzavreniDokladu() = default;

void UzavreniDokladu::ukaz(const std::vector<Zprava>& zpravy) {
    // Each message gets its own OK box, shown in order.
    for (const Zprava& z : zpravy)
        Platform::current().messageBox({z.caption, z.text, ikona(z.caption), Button::Ok});
}

bool UzavreniDokladu::otazka(const QString& text) {
    return Platform::current().askYesNo(text, caption::Dotaz);
}

// The checks of an open document before it is closed: false when the user stops the closing.
bool UzavreniDokladu::spolecnyZacatek(Table& hlavicka, int cisUctu, bool nalez) {
    const RodinaDokladu& rodina = *rodina_->sklad;
    // A `nalez` set by the family's hook counts as a problem, so the final question is asked.
    bool vPoradku = !nalez;
    Table& polozky = kontext_->tabulka(rodina.polozky);
    // This limits the item cursor to the document's items; `cancelRange` below lifts the limit.
    polozky.setRange({cisUctu}, {cisUctu});
    // A family may compute its sums from the header; otherwise its fixed list is used.
    const std::vector<Soucet> soucty =
        rodina.souctyUzavreni ? rodina.souctyUzavreni(hlavicka) : rodina.soucty;
    SouctyPolozek sumy(soucty);
    std::vector<Table::Bookmark> opravit;
    std::vector<qint64> opravitNa;
    for (polozky.first(); !polozky.eof() && polozky.hasRecord(); polozky.next()) {
        // The sums take every item, including those the check skips.
        sumy.pridej(polozky);
        if (!kontext_->nastaveni().kontrolaSkladu || !neuctovana(polozky)) continue;
        for (const NalezKontroly& n : KontrolaPolozky(dm_, *kontext_, rodina, &hlavicka, polozky)) {
            // Any finding, whether shown or answered, leads to the final question.
            vPoradku = false;
            if (n.otazka) {
                if (otazka(n.zprava.text)) {
                    // Corrections are only collected during the walk and applied after it;
                    // `opravit` and `opravitNa` stay parallel by index.
                    opravit.push_back(polozky.bookmark());
                    opravitNa.push_back(n.spravneCislo);
                }
            } else {
                ukaz({n.zprava});
            }
        }
    }
    // The corrected product numbers are written before the closing, each item with its
    // reservation moved to the product it now names.
    for (size_t i = 0; i < opravit.size(); ++i) {
        // Each correction commits on its own, so earlier ones stay written if a later one throws.
        Database::Transaction tr(kontext_->databaze());
        polozky.gotoBookmark(opravit[i]);
        polozky.edit();
        polozky.field(QStringLiteral("Cis_Vyr")).setInteger(opravitNa[i]);
        kontext_->ZmenaRezervacePolozky(rodina, polozky, false);
        polozky.post();
        tr.commit();
    }
    polozky.cancelRange();
    // `rozdil` gives the index into `soucty` of a sum that differs beyond the tolerance; a
    // negative value means every sum agrees.
    const int i = sumy.rozdil(hlavicka, kToleranceUzavreni);
    if (i >= 0) {
        vPoradku = false;
        Zprava z = zpravaPohybu(ZpravaPohybu::SoucetNesouhlasi);
        // Only families with `navaznost` get the header amount and the item sum appended, in that
        // order.
        if (rodina.navaznost)
            z.text += QStringLiteral("\n") +
                      castka8(castkaPole(hlavicka, soucty[size_t(i)].hlavicka)) +
                      QStringLiteral(" : ") + castka8(sumy.suma(size_t(i)));
        ukaz({z});
    }
    // The question is asked only when something was wrong; a Yes lets the closing go on anyway.
    return vPoradku || otazka(textPohybu(ZpravaPohybu::OtazkaPresto));
}

bool UzavreniDokladu::uzavri(int cisUctu) {
    // Every early false return leaves Zastaveno, except the already-closed case, which sets its
    // own result.
    posledni_ = VysledekPohybu();
    posledni_.vysledek = Vysledek::Zastaveno;
    const doklad::Rodina& r = *rodina_;
    if (!r.sklad) return false;
    Table& hlavicka = kontext_->tabulka(r.hlavicka);
    // An unknown document number is reported with the number, and nothing is written.
    if (!hlavicka.findKey({cisUctu})) {
        ukaz({zpravaPohybu(ZpravaPohybu::DokladNeexistuje, {QString::number(cisUctu)})});
        return false;
    }
    if (r.patri && !r.patri(hlavicka)) {
        // A register of one mode closes only its own documents.
        ukaz({zpravaPohybu(ZpravaPohybu::JinyRezim, {r.popis})});
        return false;
    }
    if (r.uzavreni.predOtazkou && !r.uzavreni.predOtazkou(*this, hlavicka)) return false;
    if (!otazka(textPohybu(ZpravaPohybu::OtazkaUzavreni))) return false;
    // The header is looked up again after the question; if the key is not found now, the closing
    // stops without a message.
    if (!hlavicka.findKey({cisUctu})) return false;
    bool nalez = false;
    // This hook can stop the closing or set `nalez`, which forces the final question in
    // `spolecnyZacatek`.
    if (r.uzavreni.predUzavrenim && !r.uzavreni.predUzavrenim(*this, hlavicka, &nalez))
        return false;
    const QString stav = stavHlavicky(hlavicka);
    // A header in state "2" is treated as closed and either refused or corrected.
    if (stav == QLatin1String("2")) {
        if (!r.sklad->oprava) {
            // A family without a correction stops before anything is written.
            posledni_.vysledek = Vysledek::JizUzavren;
            posledni_.zpravy = {zpravaPohybu(r.sklad->jizUzavren)};
            ukaz(posledni_.zpravy);
            return false;
        }
        // A correction skips the item and sum checks of `spolecnyZacatek`.
        ukaz({zpravaPohybu(ZpravaPohybu::OpravaPohybu)});
    } else if (!spolecnyZacatek(hlavicka, cisUctu, nalez)) {
        return false;
    }
    // The engine gets the state that was read before the checks.
    posledni_ = Zauctovani(*kontext_, *r.sklad).uzavri(cisUctu, stav);
    ukaz(posledni_.zpravy);
    return posledni_.ok();
}

bool UzavreniDokladu::stornuj(int cisUctu) {
    posledni_ = VysledekPohybu();
    // BezStorna stays as the result when the family has no stock descriptor.
    posledni_.vysledek = Vysledek::BezStorna;
    if (!rodina_->sklad) return false;
    posledni_ = Zauctovani(*kontext_, *rodina_->sklad).stornuj(cisUctu);
    ukaz(posledni_.zpravy);
    return posledni_.ok();
}

TFormulIPrijUzavri::TFormulIPrijUzavri(TDataCis& dm, NastaveniPohybu nastaveni)
    : UzavreniDokladu(dm, doklad::prijemka(), std::move(nastaveni)) {}

TFormulIVydUzavri::TFormulIVydUzavri(TDataCis& dm, NastaveniPohybu nastaveni)
    : UzavreniDokladu(dm, doklad::vydejka(), std::move(nastaveni)) {}

bool TFormulIVydUzavri::UzavriVydejku(int cisUctu, bool prevod) {
    // The chosen family stays set for later calls of this holder; the context is not rebuilt.
    setRodina(prevod ? doklad::prevodka() : doklad::vydejka());
    return uzavri(cisUctu);
}

TFormulDLPUzavri::TFormulDLPUzavri(TDataCis& dm, NastaveniPohybu nastaveni)
    : UzavreniDokladu(dm, doklad::dodavka(), std::move(nastaveni)) {}

} // namespace brix::sklad

namespace brix::doklad {

bool BezZastavenychDodavek(sklad::UzavreniDokladu& u, Table& hlavicka, const QString& caption) {
    // A firm that is not found in the firm register lets the closing go on.
    const qint64 firma = sklad::cisloPole(hlavicka, QStringLiteral("Cis_Firmy"));
    Table& firmy = u.kontext().tabulka(QStringLiteral("Ciselnik\\Firmy"));
    if (firmy.findKey({firma}) && firmy.field(QStringLiteral("Zast_dodavek")).asBoolean()) {
        u.ukaz({sklad::zpravaPohybu(sklad::ZpravaPohybu::ZastaveneDodavky, {}, caption)});
        return false;
    }
    return true;
}

} // namespace brix::doklad
