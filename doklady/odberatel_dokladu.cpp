// The customer and the payment terms of a sales header in the entry controller: the partner found
// by its short name and copied into the header by the family's field list, its payment terms from
// "Skonto", its accounting unit, and the due date kept with the issue date and the days. The
// fields a family takes are its descriptor's (VlastnostiDokladu::Odberatel); the controller
// names only the terms' fields every sales header shares.
#include "datacis.h"
#include "platform.h"
#include "rizeni_dokladu.h"
#include "rodina.h"
#include "table.h"

#include <QDateTime>

namespace brix::doklad {

namespace {

const QString kPC_Skonto = QStringLiteral("PC_Skonto");
const QString kSplatnost = QStringLiteral("Splatnost");

void nastav(Table& t, const QString& pole, const QVariant& hodnota) {
    const int i = pole.isEmpty() ? -1 : t.fieldIndex(pole);
    if (i >= 0) t.setFieldValue(i, hodnota);
}

QVariant hodnota(const Table& t, const QString& pole) {
    const int i = t.fieldIndex(pole);
    return i >= 0 ? t.fieldValue(i) : QVariant();
}

bool upravovana(const Table& t) {
    return t.state() == TableState::Edit || t.state() == TableState::Insert;
}

} // namespace

bool RizeniDokladu::NajdiOdberatele(const QString& zkrNazev) {
    Table* fir = dm_.TableFir;
    const QString text = zkrNazev.trimmed();
    if (!fir || text.isEmpty()) return false;
    if (!fir->active()) fir->open();
    LocateOptions o;
    o.caseInsensitive = true;
    return fir->locate(QStringLiteral("Zkr_nazev"), {text}, o);
}

void RizeniDokladu::PrevezmiOdberatele() {
    const VlastnostiDokladu::Odberatel& o = rodina_.vstup.odberatel;
    Table* fir = dm_.TableFir;
    if (!fir || !fir->hasRecord() || o.pole.empty()) return;
    if (!upravovana(*h_)) h_->edit();
    for (const auto& [pole, poleFirmy] : o.pole)
        nastav(*h_, pole, hodnota(*fir, poleFirmy));

    // The partner's payment terms, when "Skonto" has its code.
    const QVariant kod = hodnota(*fir, kPC_Skonto);
    Table& skonto = soukroma(QStringLiteral("Ciselnik\\Skonto"));
    if (!kod.isNull() && skonto.findKey({kod})) {
        nastav(*h_, kPC_Skonto, kod);
        for (const char* pole : {"Splatnost", "Skonto_dni", "Skonto_pr"})
            nastav(*h_, QString::fromLatin1(pole), hodnota(skonto, QString::fromLatin1(pole)));
        ZmenaSplatnosti();
    } else {
        nastav(*h_, kPC_Skonto, QVariant());
    }

    // The accounting unit: the partner itself, else the first partner of its ICO that is one.
    if (o.jednotka.empty()) return;
    auto jeJednotka = [](const Table& t) {
        return hodnota(t, QStringLiteral("Uc_jednotka")).toBool();
    };
    const Table* jednotka = nullptr;
    Table& firmy = soukroma(QStringLiteral("Ciselnik\\Firmy"));
    if (jeJednotka(*fir)) {
        jednotka = fir;
    } else if (const QString ico = sklad::textPole(*fir, QStringLiteral("ICO")).trimmed();
               !ico.isEmpty()) {
        for (firmy.first(); !firmy.eof() && firmy.hasRecord(); firmy.next())
            if (sklad::textPole(firmy, QStringLiteral("ICO")).trimmed() == ico &&
                jeJednotka(firmy)) {
                jednotka = &firmy;
                break;
            }
    }
    if (!jednotka) {
        if (o.hlasitBezJednotky) Platform::current().warning(texty::BezJednotky);
        return;
    }
    for (const auto& [pole, poleFirmy] : o.jednotka)
        nastav(*h_, pole, hodnota(*jednotka, poleFirmy));
}

void RizeniDokladu::ZmenaSplatnosti() {
    const QString& splatna = rodina_.vstup.odberatel.poleSplatnosti;
    if (h_->fieldIndex(splatna) < 0 || uzavren()) return;
    const QVariant vystaveni = hodnota(*h_, rodina_.poleVystaveni);
    if (vystaveni.isNull()) return;
    if (!upravovana(*h_)) h_->edit();
    const int dni = int(sklad::cisloPole(*h_, kSplatnost));
    nastav(*h_, splatna, vystaveni.toDateTime().addDays(dni));
}

void RizeniDokladu::ZmenaDataSplatnosti() {
    const QString& splatna = rodina_.vstup.odberatel.poleSplatnosti;
    if (h_->fieldIndex(splatna) < 0 || uzavren()) return;
    const QVariant vystaveni = hodnota(*h_, rodina_.poleVystaveni);
    const QVariant datum = hodnota(*h_, splatna);
    if (vystaveni.isNull() || datum.isNull()) return;
    if (!upravovana(*h_)) h_->edit();
    nastav(*h_, kSplatnost, vystaveni.toDateTime().date().daysTo(datum.toDateTime().date()));
}

bool RizeniDokladu::PrevezmiSplatnost() {
    if (uzavren()) return true;
    Table& skonto = soukroma(QStringLiteral("Ciselnik\\Skonto"));
    const QVariant kod = hodnota(*h_, kPC_Skonto);
    if (kod.isNull() || !skonto.findKey({kod})) return false;
    if (!upravovana(*h_)) h_->edit();
    for (const char* pole : {"Splatnost", "Skonto_dni", "Skonto_pr"})
        nastav(*h_, QString::fromLatin1(pole), hodnota(skonto, QString::fromLatin1(pole)));
    nastav(*h_, QStringLiteral("Zpus_Pl"), hodnota(skonto, QStringLiteral("Zpus_pl")));
    ZmenaSplatnosti();
    return true;
}

void RizeniDokladu::KontrolaKoduSplatnosti() {
    if (uzavren()) return;
    Table& skonto = soukroma(QStringLiteral("Ciselnik\\Skonto"));
    const QVariant kod = hodnota(*h_, kPC_Skonto);
    if (!kod.isNull() && skonto.findKey({kod})) return;
    skonto.first();
    if (!skonto.hasRecord()) return;
    Platform::current().information(texty::NenalezenaSplatnost, QStringLiteral("Info"));
    if (!upravovana(*h_)) h_->edit();
    nastav(*h_, kPC_Skonto, hodnota(skonto, QStringLiteral("PC_skonto")));
    PrevezmiSplatnost();
}

} // namespace brix::doklad
