#pragma once

#include "platform/core/oledatetime.h"
#include "platform/odbc/boundrow.h"
#include "vuvidovur/records/memberfields.h"
#include "vuvidovur/records/recordlist.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace vuvidovur::records {

// A colour as the settings store it: red in the low byte, then green, then blue.
constexpr qint32 SettingsColor(int red, int green, int blue)
{
    return red | green << 8 | blue << 16;
}

// Everything one settings code stores across tsvtx001, tsvtx002 and tsvtx003. A new
// record holds the defaults; today's date and the time of day come from the clock
// reading given to the constructor.
struct UserSettingsRec
{
    UserSettingsRec();
    explicit UserSettingsRec(const QDateTime &now);

    QString txaEngineMachine; // computer that runs the planning-assistant engine
    QString txapath; // folder of the planning-assistant wizard
    QString acpo = QStringLiteral("000102030405060708091011121314151617181920212223242526272829303132333435363738");
    QString orpo = QStringLiteral("0001020304050607080910111213141516171819202122232425262728293031323334353637");
    QString seco; // settings code; the key
    QString dsca;
    qint32 vers = 1;
    core::OleDateTime pbst; // planning window start
    core::OleDateTime pbet; // planning window end
    core::OleDateTime tost; // today timescale start (time of day)
    core::OleDateTime toet; // today timescale end (time of day)
    quint8 uset = 0;
    QString rzpa; // ERP client configuration file
    qint32 vidt = 0; // view type at start
    qint32 vitt = 0; // timescale at start
    QString scse; // selection texts: each code preceded by "^"
    QString sase;
    QString skse;
    QString avse;
    QString cfse;
    quint8 vfro = 1, vplo = 1, vrlo = 1, vcmo = 1, vcoo = 1, vcao = 1, vclo = 1;
    quint8 vfrp = 1, vrlp = 1, vfip = 1, vtrp = 1, vcmp = 1;
    QString dsuo = QStringLiteral("1");
    QString dsua = QStringLiteral("1");
    qint32 dspr = 1;
    quint8 aurf = 0;
    qint32 rein = 0;
    QString obdc = QStringLiteral("1");
    QString abdc = QStringLiteral("1");
    qint32 grid = 0;
    qint32 plmd = 0; // planning horizon: 0 fixed, 1 relative
    qint32 rlst = 0; // relative horizon: days back from the moment the window was chosen
    qint32 rlen = 0; // relative horizon: days on from that moment
    quint8 flyn = 0;
    qint32 flin = 0;
    qint32 ftna = 0;
    qint32 fonr = 0;
    qint32 fonc = 0;
    qint32 fint = 0;
    qint32 bcna = SettingsColor(128, 128, 128);
    qint32 cfro = SettingsColor(0, 128, 192);
    qint32 cplo = SettingsColor(249, 191, 134);
    qint32 crlo = SettingsColor(60, 166, 63);
    qint32 ccmo = SettingsColor(88, 103, 114);
    qint32 ccoo = SettingsColor(64, 0, 128);
    qint32 ccao = SettingsColor(255, 255, 128);
    qint32 cclo = SettingsColor(128, 128, 0);
    qint32 crla = 0;
    qint32 cfrp = SettingsColor(0, 128, 192);
    qint32 crlp = SettingsColor(181, 167, 87);
    qint32 cflp = SettingsColor(0, 128, 0);
    qint32 ctrp = SettingsColor(0, 128, 0);
    qint32 ccmp = SettingsColor(0, 128, 0);
    QString cpts;
    QString csrp;
    QString cavb;
    qint32 bcrs = SettingsColor(192, 192, 192);
    qint32 bcrv = SettingsColor(192, 192, 192);
    qint32 bctv = SettingsColor(192, 192, 192);
    qint32 bcsa = SettingsColor(192, 192, 192);
    qint32 sybl = 0;
    qint32 syem = 0;
    qint32 syap = 0;
    qint32 syaa = 0;
    qint32 prsh = 10;
    QString tobe = QStringLiteral("00");
    QString tobc = QStringLiteral("00");
    QString tabe = QStringLiteral("00");
    QString tabo = QStringLiteral("00");
    QString tpbc = QStringLiteral("00");
    QString tpbo = QStringLiteral("00");
    qint32 catm = SettingsColor(181, 167, 87);
    qint32 cdtm = SettingsColor(0, 128, 0);
    qint32 cctm = SettingsColor(128, 128, 0);
    qint32 cjtm = SettingsColor(64, 0, 128);
    qint32 crtm = SettingsColor(88, 103, 114);
    quint8 alsk = 1;

    bool IsEqual(const UserSettingsRec &other) const { return seco == other.seco; }

    // Every member with its column name (lower case, as in the settings tables) and the
    // rule its text follows when read.
    static const std::vector<ColumnMember<UserSettingsRec>> &Columns();

    // One joined row of the three settings tables, bound under the column names of
    // Columns(). pbst reads as its date at 00:00:00, pbet as its date at 23:59:59.
    void FillFromBinding(const odbc::BoundRow &row);

    // The settings page confirmed a relative horizon at the given moment: remember the
    // whole days from the window start to it and from it to the window end.
    void RememberRelativeHorizon(const QDateTime &now);
    // With a relative horizon, moves the window to the present: pbst the given moment less
    // rlst days, pbet the moment plus rlen days, 23:59:59. Returns whether it moved (the
    // caller then saves the record).
    bool MoveWindowToPresent(const QDateTime &now);
};

class CUserSettingsList : public RecordList<UserSettingsRec>
{
public:
    // Removes the first element with the same settings code.
    bool Remove(const UserSettingsRec &settings);
    // The first element with the same settings code is copied into the argument.
    bool Find(UserSettingsRec &settings);
};

} // namespace vuvidovur::records
