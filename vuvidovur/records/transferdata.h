#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

namespace vuvidovur::records {

// One planning item (a service order, an activity or a planned activity) as Cut and Copy put it
// on the clipboard and Paste reads it back, with the view type it was taken in, whether it came
// from the queue and whether it was cut. Members a view type does not fill keep their defaults.
class CTransferData
{
public:
    int m_nViewType = 0; // 0 to 6
    int m_bFromList = 0; // 1: taken from the unassigned queue, 0: from the chart
    int m_bCut = 0; // 1: Cut, 0: Copy
    QString m_strOrder;
    int m_nActivity = 0;
    int m_nOrderStatus = 0;
    int m_nActivityStatus = 0;
    QString m_strRowEngineer;
    QString m_strOrderEngineer;
    double m_dtStart = 0.0; // OLE day counts: days since 30 December 1899, the fraction the time
    double m_dtFinish = 0.0;
    QString m_strConfiguration;
    QString m_strObject;
    int m_nObjectSeq = 0;
    QString m_strPlanActivity;
    int m_nPlanSeq = 0;
    int m_nPlanStatus = 0;
    int m_nAssignment = 0;

    friend bool operator==(const CTransferData &, const CTransferData &) = default;
};

// The clipboard format of each view type (0 to 6): boards on one display find each other's
// records by these names.
inline constexpr std::array<const char *, 7> kTransferFormatNames = {
    "VTX 2.1 OBE", "VTX 2.1 OBC", "VTX 2.1 ABE", "VTX 2.1 ABO", "VTX 2.1 PABC", "VTX 2.1 PABO", "VTX 2.1 ABOR"};

// The record's bytes, the format every board writes and reads alike. Integers little-endian,
// nothing between the fields, no header and no trailer:
//
//   u16 view type        text order number    u16 cut flag           text planned activity
//   u16 queue flag       text row engineer    text configuration     i32 plan sequence
//   i32 activity line    text order engineer  text object            i32 plan status
//   i32 order status     f64 planned start    i32 object sequence    i32 assignment line
//   i32 activity status  f64 planned finish
//
// in this order: view type, queue flag, order number, activity line, order status, activity
// status, row engineer, order engineer, planned start, planned finish, cut flag, configuration,
// object, object sequence, planned activity, plan sequence, plan status, assignment line.
// Dates are OLE day counts (IEEE 754 doubles). A text is its length, then its characters in
// Windows-1252, one byte each, no terminator. The length is one byte when below 255; else the
// byte FF and a u16 when below FFFE; else FF, the u16 FFFF and a u32 (so 255 characters are
// FF FF 00). The shortest record, every text empty, is 56 bytes.
//
// Any program on the display can write the clipboard, so the reader trusts nothing: it refuses,
// with a message naming the field, a record cut short, a length that runs past the data or is not
// written in its shortest form, a view type outside 0 to 6, a flag other than 0 or 1 and a date
// that is not a finite number; it never reads past `data`. Bytes behind the last field are ignored.
// The characters 80 to 9F that Windows-1252 leaves undefined read as the control characters
// U+0081, U+008D, U+008F, U+0090 and U+009D, so every byte has a character.
std::optional<CTransferData> ReadTransferData(QByteArrayView data, QString &error);

// The bytes of `record`. Refused, with a message naming the field, is what ReadTransferData would
// refuse and a text holding a character that Windows-1252 has not (among them any text that is not
// valid Unicode): what one board writes, every board reads back equal.
std::optional<QByteArray> WriteTransferData(const CTransferData &record, QString &error);

} // namespace vuvidovur::records
