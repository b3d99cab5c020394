#pragma once
// "&Nulování proměnných" of the "&Servis" menu: the documents of a period emptied at the start of
// the next, the stock carried over as open receipts.
//
// What it promises: nothing starts while another copy works on the data root (the exclusive
// lock of data/root_lock.h; "Nelze nulovat HlaDL - opakovat?" asks to try again) or while the
// receipt series "C" is missing; then a backup of the database ("Zaloha\brix-RRRRMMDD-HHMMSS
// .sqlite", made first: without it nothing is emptied); then one transaction: the stock levels
// read, the document tables emptied (orders are kept), the products' stock figures zeroed, the
// stock levels emptied, and per warehouse one open receipt of the "C" series carrying every
// stock level of it: its quantity, its value (a level of no quantity carries its value as a
// value correction), its reservation moved through the posting engine, so that closing the
// receipts rebuilds each stock level exactly and leaves nothing reserved. A failure anywhere
// leaves the data as they were.

#include "database.h"
#include "root_lock.h"
#include "zasoby.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace brix {

// The password of the zeroing and the title of its input box.
inline constexpr char16_t kHesloNulovani[] = u"plova";
QString TitulekHeslaNulovani();

// The document tables emptied, in their order, with the names the questions give them.
struct NulovanaTabulka {
    const char* adresa;
    const char* nazev;
};
const std::vector<NulovanaTabulka>& NulovaneTabulky();

struct VysledekNulovani {
    enum class Stav { Provedeno, Zruseno, ChybiRada, ChybaZalohy, ChybaUlozeni };
    Stav stav = Stav::Zruseno;
    QString zaloha;         // the backup's path
    QString chyba;          // what stopped it
    QList<qint64> prijemky; // the carried receipts' numbers
    // The message after the zeroing (its backup named), or why it stopped; empty when the user
    // cancelled.
    QString zprava() const;
};

// `opakovat` asks the question and answers true for OK (try again).
VysledekNulovani Nuluj(Database& db, RootLock& zamek, const QString& uzivatel,
                       const sklad::NastaveniPohybu& nastaveni,
                       const std::function<bool(const QString& otazka)>& opakovat);

} // namespace brix
