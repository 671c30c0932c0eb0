-- Tables of the planning database, SQLite form.
--
-- Load into a new database file with:  sqlite3 FILE < dbcreate/sql/sqlite.sql
-- Generated from the table description platform/dbschema/tables.cpp by the tablescripts
-- program (build target update-tablescripts); edit the description, never this file.
--
-- Conventions
--   * Identifiers are unquoted lower case, so every spelling the programs use matches.
--   * Codes and texts: VARCHAR(n) with the widths the programs bind.
--   * Flags: SMALLINT holding 0 or 1.  Numbers with decimals: REAL.
--   * Date-times: TIMESTAMP holding the text "YYYY-MM-DD HH:MM:SS" in local time,
--     except the columns marked UTC.  Times of day: TIME holding "HH:MM:SS".
--   * The mirror tables carry the ERP's columns in the order the data copy writes
--     them, then upd_flag (0 on every row outside a running full copy).
--   * Running the script on a database that already holds some of the tables
--     creates only the missing ones, and brings tables of an earlier script to
--     their present form with their rows.

-- The database is shared by several programs at once.
PRAGMA journal_mode = WAL;

BEGIN;

-- ===========================================================================
-- ERP mirror tables
-- ===========================================================================

-- General service parameters (one row).
CREATE TABLE IF NOT EXISTS tsmdm000 (
    skla        VARCHAR(4)  NOT NULL,
    sklb        VARCHAR(4),
    sklc        VARCHAR(4),
    untd        INTEGER,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (skla)
);

-- Response times.
CREATE TABLE IF NOT EXISTS tsclm020 (
    crtc        VARCHAR(3)  NOT NULL,
    dsca        VARCHAR(30),
    ccal        VARCHAR(9),
    rctt        REAL,
    enst        REAL,
    sltn        REAL,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (crtc)
);

-- Priority time scales; the key is the solution time rounded to two decimals.
CREATE TABLE IF NOT EXISTS tsclm024 (
    sltt        REAL        NOT NULL,
    dsca        VARCHAR(30),
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (sltt)
);

-- Service types.
CREATE TABLE IF NOT EXISTS tsmdm030 (
    cstp        VARCHAR(3)  NOT NULL,
    dsca        VARCHAR(30),
    prod        VARCHAR(50),
    ract        VARCHAR(6),
    dahe        SMALLINT,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (cstp)
);

-- Service centres.
CREATE TABLE IF NOT EXISTS tsmdm100 (
    cwoc        VARCHAR(6)  NOT NULL,
    dsca        VARCHAR(30),
    ccal        VARCHAR(9),
    wctp        INTEGER,
    cmwc        VARCHAR(6),
    cwar        VARCHAR(6),
    clrt        VARCHAR(6),
    srtp        INTEGER,
    srep        VARCHAR(6),
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (cwoc)
);

-- Service areas.
CREATE TABLE IF NOT EXISTS tsmdm105 (
    csar        VARCHAR(3)  NOT NULL,
    dsca        VARCHAR(30),
    artp        INTEGER,
    cmsa        VARCHAR(3),
    cwoc        VARCHAR(6),
    cwar        VARCHAR(6),
    trti        REAL,
    dist        REAL,
    ccha        REAL,
    ccur        VARCHAR(3),
    clrt        VARCHAR(6),
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (csar)
);

-- Skills.
CREATE TABLE IF NOT EXISTS tsmdm130 (
    skll        VARCHAR(4)  NOT NULL,
    dsca        VARCHAR(30),
    clrt        VARCHAR(6),
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (skll)
);

-- Skills by engineer.
CREATE TABLE IF NOT EXISTS tsmdm135 (
    emno        VARCHAR(6)  NOT NULL,
    skll        VARCHAR(4)  NOT NULL,
    cogr        VARCHAR(6)  NOT NULL,
    afct        REAL,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (emno, skll, cogr)
);

-- Engineers.
CREATE TABLE IF NOT EXISTS tsmdm140 (
    emno        VARCHAR(6)  NOT NULL,
    dsca        VARCHAR(35),
    cwoc        VARCHAR(6),
    ccal        VARCHAR(9),
    cadr        VARCHAR(9),
    frmn        VARCHAR(6),
    csar        VARCHAR(3),
    ccar        VARCHAR(6),
    ouser       VARCHAR(16),
    mpod        REAL,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (emno)
);
-- The engineer views select by service centre and area.
CREATE INDEX IF NOT EXISTS tsmdm140_cwoc ON tsmdm140 (cwoc, csar);

-- Service configurations.
CREATE TABLE IF NOT EXISTS tscfg220 (
    ccfg        VARCHAR(8)  NOT NULL,
    dsca        VARCHAR(50),
    ofbp        VARCHAR(9),
    cwoc        VARCHAR(6),
    csar        VARCHAR(3),
    tecr        VARCHAR(6),
    teca        VARCHAR(6),
    tecb        VARCHAR(6),
    cusc        VARCHAR(3),
    czon        VARCHAR(3),
    dist        REAL,
    trti        REAL,
    ccal        VARCHAR(9),
    cadr        VARCHAR(9),
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (ccfg)
);

-- Service objects installed in configurations.
CREATE TABLE IF NOT EXISTS tscfg200 (
    ccfg        VARCHAR(8)  NOT NULL,
    crob        VARCHAR(50) NOT NULL,
    oseq        INTEGER     NOT NULL,
    dsca        VARCHAR(30),
    cogr        VARCHAR(6),
    emno        VARCHAR(6),
    cusc        VARCHAR(3),
    manu        VARCHAR(25),
    ccal        VARCHAR(9),
    cdel        VARCHAR(9),
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (ccfg, crob, oseq)
);

-- Service orders.
CREATE TABLE IF NOT EXISTS tssoc200 (
    orno        VARCHAR(9)  NOT NULL,
    ccfg        VARCHAR(8),
    ofbp        VARCHAR(9),
    stna        VARCHAR(80),
    lcad        VARCHAR(9),
    cprj        VARCHAR(9),
    ordt        TIMESTAMP,
    osta        INTEGER,
    cwoc        VARCHAR(6),
    csar        VARCHAR(3),
    emno        VARCHAR(6),
    blyn        SMALLINT,
    ityn        SMALLINT,
    crit        VARCHAR(6),
    ordu        REAL,
    tvdu        REAL,
    pstm        TIMESTAMP,
    pftm        TIMESTAMP,
    estm        TIMESTAMP,
    lftm        TIMESTAMP,
    otim        SMALLINT,
    appo        SMALLINT,
    rsrp        SMALLINT,
    tstm        TIMESTAMP,
    astm        TIMESTAMP,
    aftm        TIMESTAMP,
    csco        VARCHAR(9),
    csqu        VARCHAR(9),
    stbp        VARCHAR(9),
    emer        SMALLINT,
    minu        INTEGER,
    ract        TIMESTAMP,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (orno)
);
-- The engineer rows read an engineer's orders in planned-start order; the queue
-- of unassigned orders is ordered by planned start.
CREATE INDEX IF NOT EXISTS tssoc200_emno ON tssoc200 (emno, pstm);
CREATE INDEX IF NOT EXISTS tssoc200_pstm ON tssoc200 (pstm);

-- Service-order engineers.
CREATE TABLE IF NOT EXISTS tssoc205 (
    orno        VARCHAR(9)  NOT NULL,
    line        INTEGER     NOT NULL,
    emno        VARCHAR(6),
    acln        INTEGER,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (orno, line)
);

-- Assignment lines: which engineer executes which activity of an order.  The line
-- number is unique within its order; the line may move to another activity.
CREATE TABLE IF NOT EXISTS tssoc206 (
    orno        VARCHAR(9)  NOT NULL,
    asln        INTEGER     NOT NULL,
    acln        INTEGER,
    emno        VARCHAR(6),
    dltm        TIMESTAMP,
    actm        TIMESTAMP,
    rjtm        TIMESTAMP,
    pstm        TIMESTAMP,
    pftm        TIMESTAMP,
    astm        TIMESTAMP,
    aftm        TIMESTAMP,
    jctm        TIMESTAMP,
    ltct        TIMESTAMP,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (orno, asln)
);
-- Activities join their assignment lines by order and activity line; the engineer
-- rows read an engineer's lines by planned start.
CREATE INDEX IF NOT EXISTS tssoc206_acln ON tssoc206 (orno, acln);
CREATE INDEX IF NOT EXISTS tssoc206_emno ON tssoc206 (emno, pstm);

-- Activities of service orders.
CREATE TABLE IF NOT EXISTS tssoc210 (
    orno        VARCHAR(9)  NOT NULL,
    acln        INTEGER     NOT NULL,
    crac        VARCHAR(8),
    dsca        VARCHAR(30),
    cstp        VARCHAR(3),
    cagr        VARCHAR(3),
    ccfg        VARCHAR(8),
    crob        VARCHAR(50),
    oseq        INTEGER,
    ccll        VARCHAR(9),
    crtc        VARCHAR(3),
    prpr        INTEGER,
    cupr        INTEGER,
    obpr        INTEGER,
    cprl        VARCHAR(10),
    cstn        VARCHAR(10),
    asta        INTEGER,
    skla        VARCHAR(4),
    sklb        VARCHAR(4),
    sklc        VARCHAR(4),
    acdu        REAL,
    appo        SMALLINT,
    pstm        TIMESTAMP,
    pftm        TIMESTAMP,
    estm        TIMESTAMP,
    lftm        TIMESTAMP,
    astm        TIMESTAMP,
    aftm        TIMESTAMP,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (orno, acln)
);
-- The objects view reads the activities of one configuration.
CREATE INDEX IF NOT EXISTS tssoc210_ccfg ON tssoc210 (ccfg, crob, oseq);

-- Planned activities on the objects of configurations.
CREATE TABLE IF NOT EXISTS tsspc200 (
    ccfg        VARCHAR(8)  NOT NULL,
    crac        VARCHAR(8)  NOT NULL,
    aseq        INTEGER     NOT NULL,
    dsca        VARCHAR(30),
    cagr        VARCHAR(3),
    cstp        VARCHAR(3),
    cwoc        VARCHAR(6),
    crob        VARCHAR(50),
    oseq        INTEGER,
    esct        TIMESTAMP,
    psct        TIMESTAMP,
    pfct        TIMESTAMP,
    lfct        TIMESTAMP,
    adur        REAL,
    trtm        REAL,
    skla        VARCHAR(4),
    sklb        VARCHAR(4),
    sklc        VARCHAR(4),
    appo        SMALLINT,
    stat        INTEGER,
    orno        VARCHAR(9),
    acln        INTEGER,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (ccfg, crac, aseq)
);

-- Availability types.
CREATE TABLE IF NOT EXISTS tcccp001 (
    ract        VARCHAR(6)  NOT NULL,
    dsca        VARCHAR(30),
    ptmu        INTEGER,
    hrsd        REAL,
    avlb        INTEGER,
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (ract)
);

-- Calendar lines.  stdt and endt hold the line's local start and end dates; sttm
-- and entm are times of day as hhmm numbers; ustm and uftm are the start and
-- finish in UTC.  The calendar copy replaces lines and never marks them, so this
-- table has no upd_flag.
CREATE TABLE IF NOT EXISTS tcccp030 (
    ccal        VARCHAR(9)  NOT NULL,
    ract        VARCHAR(6)  NOT NULL,
    stdt        TIMESTAMP   NOT NULL,
    sttm        INTEGER     NOT NULL,
    endt        TIMESTAMP,
    entm        INTEGER,
    cutm        REAL,
    ccap        REAL,
    ustm        TIMESTAMP,
    uftm        TIMESTAMP,
    ahrs        VARCHAR(19),
    PRIMARY KEY (ccal, ract, stdt, sttm)
);
-- Availability type lookups join the lines by type.
CREATE INDEX IF NOT EXISTS tcccp030_ract ON tcccp030 (ract);

-- Addresses.
CREATE TABLE IF NOT EXISTS tccom130 (
    cadr        VARCHAR(9)  NOT NULL,
    nama        VARCHAR(35),
    namc        VARCHAR(35),
    hono        VARCHAR(10),
    name        VARCHAR(30),
    pstc        VARCHAR(10),
    upd_flag    SMALLINT    NOT NULL DEFAULT 0,
    PRIMARY KEY (cadr)
);

-- ===========================================================================
-- Copy control
-- ===========================================================================

-- Company and platform the database belongs to (one row, written by the programs).
CREATE TABLE IF NOT EXISTS tsparameters (
    comp        INTEGER,
    ldbp        SMALLINT
);

-- Copy state per mirrored table.  lutm is local time.  in_use_by names the data-copy
-- run that holds the in-use mark (process id, its start in milliseconds since 1970,
-- computer); full_copy_due is 1 while a full copy that broke off is to be made again.
CREATE TABLE IF NOT EXISTS tstables (
    tablename   VARCHAR(8)  NOT NULL,
    reqd        SMALLINT,
    lutm        TIMESTAMP,
    filterflag  INTEGER,
    csch        VARCHAR(6),
    in_use      SMALLINT,
    in_use_by   VARCHAR(100),
    full_copy_due SMALLINT,
    PRIMARY KEY (tablename)
);

-- Copy schedules.  sttm and entm are times of day.
CREATE TABLE IF NOT EXISTS tssyncschedule (
    csch        VARCHAR(6)  NOT NULL,
    dsca        VARCHAR(45),
    rtyp        SMALLINT,
    sttm        TIME,
    smet        SMALLINT,
    rint        INTEGER,
    rinu        SMALLINT,
    rmet        SMALLINT,
    entm        TIME,
    emet        SMALLINT,
    PRIMARY KEY (csch)
);

-- Start and finish (UTC) of the last full copy of tssoc200, tssoc210 and tssoc206.
CREATE TABLE IF NOT EXISTS tsfullsyncs (
    tablename   VARCHAR(8)  NOT NULL,
    starttime   TIMESTAMP,
    finishtime  TIMESTAMP,
    PRIMARY KEY (tablename)
);

-- ===========================================================================
-- Change logs: one row per key with its latest change; time is UTC,
-- action is I (inserted), U (updated) or D (deleted).  Readers select the rows
-- changed after a point in time.
-- ===========================================================================

CREATE TABLE IF NOT EXISTS tssoc200_audit (
    orno        VARCHAR(9)  NOT NULL,
    time        TIMESTAMP,
    action      CHAR(1),
    UNIQUE (orno)
);
CREATE INDEX IF NOT EXISTS tssoc200_audit_time ON tssoc200_audit (time);

CREATE TABLE IF NOT EXISTS tssoc210_audit (
    orno        VARCHAR(9)  NOT NULL,
    acln        INTEGER     NOT NULL,
    time        TIMESTAMP,
    action      CHAR(1),
    UNIQUE (orno, acln)
);
CREATE INDEX IF NOT EXISTS tssoc210_audit_time ON tssoc210_audit (time);

-- Keyed by order, line number and activity: the ERP gives a removed line's
-- number anew, and the removal stays beside the new line's insertion.
CREATE TABLE IF NOT EXISTS tssoc206_audit (
    orno        VARCHAR(9)  NOT NULL,
    asln        INTEGER     NOT NULL,
    acln        INTEGER     NOT NULL,
    time        TIMESTAMP,
    action      CHAR(1),
    UNIQUE (orno, asln, acln)
);
CREATE INDEX IF NOT EXISTS tssoc206_audit_time ON tssoc206_audit (time);
-- Made anew in its present form, keeping its rows (a database of an earlier script
-- holds it with another key).
DROP INDEX IF EXISTS tssoc206_audit_time;
ALTER TABLE tssoc206_audit RENAME TO tssoc206_audit_earlier;
-- Keyed by order, line number and activity: the ERP gives a removed line's
-- number anew, and the removal stays beside the new line's insertion.
CREATE TABLE IF NOT EXISTS tssoc206_audit (
    orno        VARCHAR(9)  NOT NULL,
    asln        INTEGER     NOT NULL,
    acln        INTEGER     NOT NULL,
    time        TIMESTAMP,
    action      CHAR(1),
    UNIQUE (orno, asln, acln)
);
CREATE INDEX IF NOT EXISTS tssoc206_audit_time ON tssoc206_audit (time);
INSERT INTO tssoc206_audit (orno, asln, acln, time, action)
    SELECT orno, asln, COALESCE(acln, 0), time, action FROM tssoc206_audit_earlier;
DROP TABLE tssoc206_audit_earlier;

-- ===========================================================================
-- Planning board settings, one row per settings code in each of the three
-- tables.  The board reads them by column position: keep the column order.
-- ===========================================================================

CREATE TABLE IF NOT EXISTS tsvtx001 (
    seco        VARCHAR(10) NOT NULL,
    dsca        VARCHAR(30),
    vers        INTEGER,
    pbst        TIMESTAMP,
    pbet        TIMESTAMP,
    tost        TIME,
    toet        TIME,
    uset        SMALLINT,
    vidt        INTEGER,
    vitt        INTEGER,
    scse        VARCHAR(1200),
    sase        VARCHAR(1200),
    skse        VARCHAR(1200),
    dspr        INTEGER,
    aurf        SMALLINT,
    rein        INTEGER,
    obdc        VARCHAR(3),
    abdc        VARCHAR(3),
    grid        INTEGER,
    plmd        INTEGER,
    rlst        INTEGER,
    rlen        INTEGER,
    PRIMARY KEY (seco)
);

CREATE TABLE IF NOT EXISTS tsvtx002 (
    seco        VARCHAR(10) NOT NULL,
    vfro        SMALLINT,
    vplo        SMALLINT,
    vrlo        SMALLINT,
    vcmo        SMALLINT,
    vcoo        SMALLINT,
    vcao        SMALLINT,
    vclo        SMALLINT,
    dsuo        VARCHAR(3),
    dsua        VARCHAR(3),
    flyn        SMALLINT,
    flin        INTEGER,
    ftna        INTEGER,
    fonr        INTEGER,
    fonc        INTEGER,
    bcna        INTEGER,
    cfro        INTEGER,
    cplo        INTEGER,
    crlo        INTEGER,
    ccmo        INTEGER,
    ccoo        INTEGER,
    ccao        INTEGER,
    cclo        INTEGER,
    sybl        INTEGER,
    syem        INTEGER,
    syap        INTEGER,
    syaa        INTEGER,
    orpo        VARCHAR(76),
    acpo        VARCHAR(78),
    avse        VARCHAR(1200),
    cavb        VARCHAR(1200),
    fint        INTEGER,
    tobe        VARCHAR(72),
    tobc        VARCHAR(72),
    tabe        VARCHAR(74),
    tabo        VARCHAR(74),
    tpbc        VARCHAR(44),
    tpbo        VARCHAR(44),
    catm        INTEGER,
    cdtm        INTEGER,
    cctm        INTEGER,
    cjtm        INTEGER,
    crtm        INTEGER,
    alsk        SMALLINT,
    PRIMARY KEY (seco)
);

CREATE TABLE IF NOT EXISTS tsvtx003 (
    seco        VARCHAR(10) NOT NULL,
    cfse        VARCHAR(8),
    vfrp        SMALLINT,
    vrlp        SMALLINT,
    vfip        SMALLINT,
    vtrp        SMALLINT,
    vcmp        SMALLINT,
    crla        INTEGER,
    cfrp        INTEGER,
    crlp        INTEGER,
    cflp        INTEGER,
    ctrp        INTEGER,
    ccmp        INTEGER,
    cpts        VARCHAR(1200),
    csrp        VARCHAR(1200),
    bcrs        INTEGER,
    bcrv        INTEGER,
    bctv        INTEGER,
    bcsa        INTEGER,
    prsh        INTEGER,
    txapath     VARCHAR(254),
    txaenginemachine VARCHAR(254),
    rzpa        VARCHAR(199),
    PRIMARY KEY (seco)
);

-- ===========================================================================
-- List filters of the planning board.  cflt is assigned by the database.
-- ===========================================================================

CREATE TABLE IF NOT EXISTS filters (
    cflt        INTEGER     PRIMARY KEY AUTOINCREMENT,
    seco        VARCHAR(10),
    tviw        INTEGER,
    fltr        VARCHAR(29)
);
-- Filters are listed per settings code and view.
CREATE INDEX IF NOT EXISTS filters_seco ON filters (seco, tviw);

CREATE TABLE IF NOT EXISTS filterconditions (
    cflt        INTEGER     NOT NULL,
    seqn        INTEGER,
    cfld        INTEGER,
    oper        INTEGER,
    valu        VARCHAR(29)
);
-- Conditions are read and replaced per filter.
CREATE INDEX IF NOT EXISTS filterconditions_cflt ON filterconditions (cflt);

COMMIT;
