#pragma once
// Wrong logins and refused password changes of a data root. The login is by password alone, so
// every attempt is a guess at somebody's password, and a new password refused as "not usable"
// tells that it is somebody's: both kinds of attempt are counted together and slowed down.
//
// Promises:
// - The count lives under the data root ("Nastaven\Prihlaseni.ini"), read again for every
//   attempt: a restart does not reset it, and every workstation of the data root sees it.
// - After the third failure in a row each further attempt must wait 1, 2, 4 … s, at most 30 s,
//   counted from the last failure; an attempt made earlier is refused without looking at the
//   password, so waiting cannot be skipped by guessing faster.
// - A successful login starts the count again; a successful password change does not.
// - Every failure is a line of the log "Nastaven\Prihlaseni.log" (Windows-1250, CR LF): date,
//   time, workstation and what happened, never what was typed.

#include <QDateTime>
#include <QString>

#include <functional>

namespace brix {

inline constexpr char16_t kSouborStavuPrihlaseni[] = u"Nastaven\\Prihlaseni.ini";
inline constexpr char16_t kSouborLoguPrihlaseni[] = u"Nastaven\\Prihlaseni.log";

// The wait in seconds after `pocet` failures in a row: none after one or two, 1 s after the
// third, then 2, 4 … s, at most 30 s.
int CekaniPoChybach(int pocet);
// "Příliš mnoho chybných pokusů…": the refusal of an attempt made before its wait is over.
QString TextCekani(int sekundy);

class ChybnaPrihlaseni {
public:
    explicit ChybnaPrihlaseni(const QString& korenDat);

    // Failures in a row so far.
    int pocet() const;
    // Seconds the next attempt still has to wait (0: it may be made now).
    int cekani() const;

    void chybnePrihlaseni();
    // A new password refused because somebody has it; `zamestnanec` names the record edited.
    void odmitnutaZmenaHesla(const QString& zamestnanec);
    void uspesnePrihlaseni();

    // The log as written so far (empty when there is none).
    QString log() const;
    QString cestaLogu() const;

    // The clock and the workstation's name; tests replace them.
    static std::function<QDateTime()>& hodiny();
    static std::function<QString()>& pracoviste();

private:
    void chyba(const QString& co);
    QString koren_;
};

} // namespace brix
