#pragma once
// One row of the trade journal (table DealRecord): its fields, and the
// statements that insert, update and delete a row through the alarm database's
// connection module.

#include <QString>
#include <cstdint>

class DealDo {
public:
    int16_t J_id = 0;
    QString J_datetime;
    QString J_inout;
    double J_price = 0;
    int16_t J_many = 0;
    double J_message = 0;
    double J_total = 0;
    QString J_note;

    // Empties the texts and zeroes the numbers.
    void Init();
    void Delete(int16_t id);
    // Inserts the fields as a new row; the generated key is not read back.
    // The date-time text is stored as given, the other texts trimmed.
    bool Insert();
    // Sets the row whose key is `id` (trimmed) from the fields, every text trimmed.
    bool Update(const QString& id);
};
