-- The alarm database delivered with the program (Dazuvodi.mdb). The program
-- never creates a table; this script builds the file at build time.
-- AUTOINCREMENT keys are never reused, so a deleted alert's number stays gone.

CREATE TABLE SendPrice (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Moneytype TEXT,
  Inorout TEXT,
  Price REAL,
  Mailorsms TEXT,
  Isdel TEXT
);
CREATE INDEX SendPrice_Isdel ON SendPrice (Isdel, Id);

CREATE TABLE Timesend (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Stime TEXT,
  Mailorsms TEXT,
  Status TEXT
);
CREATE INDEX Timesend_Status ON Timesend (Status, Id);

CREATE TABLE EmailMobile (
  Email TEXT,
  Mobile TEXT,
  MobiPass TEXT
);
INSERT INTO EmailMobile (Email, Mobile, MobiPass) VALUES ('', '', '');

CREATE TABLE DealRecord (
  J_id INTEGER PRIMARY KEY AUTOINCREMENT,
  J_datetime TEXT,
  J_inout TEXT,
  J_price REAL,
  J_many INTEGER,
  J_message REAL,
  J_total REAL,
  J_note TEXT
);
