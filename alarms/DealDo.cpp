/*
 * Each method sends one statement through DbFunc::ExecSql, with the fields bound in the order of
 * the column list in the statements from AlarmDb.
 */
#include "alarms/DealDo.h"

#include "alarms/AlarmDb.h"
#include "alarms/DbFunc.h"

void DealDo::Init() {
    J_id = 0;
    J_datetime.clear();
    J_inout.clear();
    J_price = 0;
    J_many = 0;
    J_message = 0;
    J_total = 0;
    J_note.clear();
}

void DealDo::Delete(int16_t id) {
    // Whether the delete ran is not returned.
    DbFunc::ExecSql(alarmdb::deleteDeal, {int(id)});
}

bool DealDo::Insert() {
    // J_many is widened to int for binding. J_datetime goes in untrimmed, unlike in Update.
    return DbFunc::ExecSql(alarmdb::insertDeal, {J_datetime, J_inout.trimmed(), J_price, int(J_many),
                                                 J_message, J_total, J_note.trimmed()});
}

bool DealDo::Update(const QString& id) {
    // The key is bound as trimmed text, last, to match the final placeholder.
    return DbFunc::ExecSql(alarmdb::updateDeal,
                           {J_datetime.trimmed(), J_inout.trimmed(), J_price, int(J_many), J_message, J_total,
                            J_note.trimmed(), id.trimmed()});
}
