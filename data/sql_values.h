#pragma once
// The text forms in which both stores take and give dates and times (ISO), written and read
// without QString on every move of a cursor.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace brix::sqlvalues {

inline bool digits(const char* p, int count, int& out) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (p[i] - '0');
    }
    out = v;
    return true;
}

inline void put(char* p, int value, int count) {
    for (int i = count - 1; i >= 0; --i, value /= 10)
        p[i] = char('0' + value % 10);
}

inline int formatIsoDate(const QDate& d, char* p) { // yyyy-MM-dd
    put(p, d.year(), 4);
    p[4] = '-';
    put(p + 5, d.month(), 2);
    p[7] = '-';
    put(p + 8, d.day(), 2);
    return 10;
}

inline int formatIsoTime(const QTime& t, char* p) { // hh:mm:ss.zzz
    put(p, t.hour(), 2);
    p[2] = ':';
    put(p + 3, t.minute(), 2);
    p[5] = ':';
    put(p + 6, t.second(), 2);
    p[8] = '.';
    put(p + 9, t.msec(), 3);
    return 12;
}

inline int formatIsoTimestamp(const QDateTime& dt, char* p) { // yyyy-MM-dd hh:mm:ss.zzz
    int n = formatIsoDate(dt.date(), p);
    p[n++] = ' ';
    return n + formatIsoTime(dt.time(), p + n);
}

inline bool parseIsoDate(const char* p, int n, QDate& out) { // yyyy-MM-dd
    int y, m, d;
    if (!p || n < 10 || p[4] != '-' || p[7] != '-' || !digits(p, 4, y) || !digits(p + 5, 2, m) ||
        !digits(p + 8, 2, d))
        return false;
    out = QDate(y, m, d);
    return out.isValid();
}

// hh:mm:ss with up to six places of a second after a point (milliseconds kept).
inline bool parseIsoTime(const char* p, int n, QTime& out) {
    int h, m, s, ms = 0;
    if (!p || n < 8 || p[2] != ':' || p[5] != ':' || !digits(p, 2, h) || !digits(p + 3, 2, m) ||
        !digits(p + 6, 2, s))
        return false;
    if (n > 8 && p[8] == '.') {
        int places = 0;
        for (int i = 9; i < n && i < 15 && p[i] >= '0' && p[i] <= '9'; ++i, ++places)
            if (places < 3) ms = ms * 10 + (p[i] - '0');
        if (places == 0) return false;
        for (int k = places; k < 3; ++k)
            ms *= 10;
    }
    out = QTime(h, m, s, ms);
    return out.isValid();
}

inline bool parseIsoTimestamp(const char* p, int n, QDateTime& out) {
    QDate d;
    QTime t;
    if (n < 19 || !parseIsoDate(p, 10, d) || (p[10] != ' ' && p[10] != 'T') ||
        !parseIsoTime(p + 11, n - 11, t))
        return false;
    out = QDateTime(d, t);
    return true;
}

} // namespace brix::sqlvalues
