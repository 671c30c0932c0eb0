-- Tables of the planning database, PostgreSQL form.
--
-- Load into a new database with:  psql -v ON_ERROR_STOP=1 -f dbcreate/sql/postgresql.sql
-- Generated from the table description platform/dbschema/tables.cpp by the tablescripts
-- program (build target update-tablescripts); edit the description, never this file.
--
-- Conventions
--   * Identifiers are unquoted lower case, so every spelling the programs use matches.
--   * Codes and texts: varchar(n) with the widths the programs bind.
--   * Flags: smallint holding 0 or 1.  Numbers with decimals: double precision.
--   * Date-times: timestamp (without time zone) in local time, except the columns
--     marked UTC.  Times of day: time (without time zone).
--   * The mirror tables carry the ERP's columns in the order the data copy writes
--     them, then upd_flag (0 on every row outside a running full copy).
--   * Running the script on a database that already holds some of the tables
--     creates only the missing ones, and brings tables of an earlier script to
--     their present form with their rows.

BEGIN;

-- ===========================================================================
-- ERP mirror tables
-- ===========================================================================

-- General service parameters (one row).
CREATE TABLE IF NOT EXISTS tsmdm000 (
    skla        varchar(4)  NOT NULL,
    sklb        varchar(4),
    sklc        varchar(4),
    untd        integer,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (skla)
);

-- Response times.
CREATE TABLE IF NOT EXISTS tsclm020 (
    crtc        varchar(3)  NOT NULL,
    dsca        varchar(30),
    ccal        varchar(9),
    rctt        double precision,
    enst        double precision,
    sltn        double precision,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (crtc)
);

-- Priority time scales; the key is the solution time rounded to two decimals.
CREATE TABLE IF NOT EXISTS tsclm024 (
    sltt        double precision NOT NULL,
    dsca        varchar(30),
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (sltt)
);

-- Service types.
CREATE TABLE IF NOT EXISTS tsmdm030 (
    cstp        varchar(3)  NOT NULL,
    dsca        varchar(30),
    prod        varchar(50),
    ract        varchar(6),
    dahe        smallint,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (cstp)
);

-- Service centres.
CREATE TABLE IF NOT EXISTS tsmdm100 (
    cwoc        varchar(6)  NOT NULL,
    dsca        varchar(30),
    ccal        varchar(9),
    wctp        integer,
    cmwc        varchar(6),
    cwar        varchar(6),
    clrt        varchar(6),
    srtp        integer,
    srep        varchar(6),
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (cwoc)
);

-- Service areas.
CREATE TABLE IF NOT EXISTS tsmdm105 (
    csar        varchar(3)  NOT NULL,
    dsca        varchar(30),
    artp        integer,
    cmsa        varchar(3),
    cwoc        varchar(6),
    cwar        varchar(6),
    trti        double precision,
    dist        double precision,
    ccha        double precision,
    ccur        varchar(3),
    clrt        varchar(6),
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (csar)
);

-- Skills.
CREATE TABLE IF NOT EXISTS tsmdm130 (
    skll        varchar(4)  NOT NULL,
    dsca        varchar(30),
    clrt        varchar(6),
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (skll)
);

-- Skills by engineer.
CREATE TABLE IF NOT EXISTS tsmdm135 (
    emno        varchar(6)  NOT NULL,
    skll        varchar(4)  NOT NULL,
    cogr        varchar(6)  NOT NULL,
    afct        double precision,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (emno, skll, cogr)
);

-- Engineers.
CREATE TABLE IF NOT EXISTS tsmdm140 (
    emno        varchar(6)  NOT NULL,
    dsca        varchar(35),
    cwoc        varchar(6),
    ccal        varchar(9),
    cadr        varchar(9),
    frmn        varchar(6),
    csar        varchar(3),
    ccar        varchar(6),
    ouser       varchar(16),
    mpod        double precision,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (emno)
);
-- The engineer views select by service centre and area.
CREATE INDEX IF NOT EXISTS tsmdm140_cwoc ON tsmdm140 (cwoc, csar);

-- Service configurations.
CREATE TABLE IF NOT EXISTS tscfg220 (
    ccfg        varchar(8)  NOT NULL,
    dsca        varchar(50),
    ofbp        varchar(9),
    cwoc        varchar(6),
    csar        varchar(3),
    tecr        varchar(6),
    teca        varchar(6),
    tecb        varchar(6),
    cusc        varchar(3),
    czon        varchar(3),
    dist        double precision,
    trti        double precision,
    ccal        varchar(9),
    cadr        varchar(9),
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (ccfg)
);

-- Service objects installed in configurations.
CREATE TABLE IF NOT EXISTS tscfg200 (
    ccfg        varchar(8)  NOT NULL,
    crob        varchar(50) NOT NULL,
    oseq        integer     NOT NULL,
    dsca        varchar(30),
    cogr        varchar(6),
    emno        varchar(6),
    cusc        varchar(3),
    manu        varchar(25),
    ccal        varchar(9),
    cdel        varchar(9),
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (ccfg, crob, oseq)
);

-- Service orders.
CREATE TABLE IF NOT EXISTS tssoc200 (
    orno        varchar(9)  NOT NULL,
    ccfg        varchar(8),
    ofbp        varchar(9),
    stna        varchar(80),
    lcad        varchar(9),
    cprj        varchar(9),
    ordt        timestamp,
    osta        integer,
    cwoc        varchar(6),
    csar        varchar(3),
    emno        varchar(6),
    blyn        smallint,
    ityn        smallint,
    crit        varchar(6),
    ordu        double precision,
    tvdu        double precision,
    pstm        timestamp,
    pftm        timestamp,
    estm        timestamp,
    lftm        timestamp,
    otim        smallint,
    appo        smallint,
    rsrp        smallint,
    tstm        timestamp,
    astm        timestamp,
    aftm        timestamp,
    csco        varchar(9),
    csqu        varchar(9),
    stbp        varchar(9),
    emer        smallint,
    minu        integer,
    ract        timestamp,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (orno)
);
-- The engineer rows read an engineer's orders in planned-start order; the queue
-- of unassigned orders is ordered by planned start.
CREATE INDEX IF NOT EXISTS tssoc200_emno ON tssoc200 (emno, pstm);
CREATE INDEX IF NOT EXISTS tssoc200_pstm ON tssoc200 (pstm);

-- Service-order engineers.
CREATE TABLE IF NOT EXISTS tssoc205 (
    orno        varchar(9)  NOT NULL,
    line        integer     NOT NULL,
    emno        varchar(6),
    acln        integer,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (orno, line)
);

-- Assignment lines: which engineer executes which activity of an order.  The line
-- number is unique within its order; the line may move to another activity.
CREATE TABLE IF NOT EXISTS tssoc206 (
    orno        varchar(9)  NOT NULL,
    asln        integer     NOT NULL,
    acln        integer,
    emno        varchar(6),
    dltm        timestamp,
    actm        timestamp,
    rjtm        timestamp,
    pstm        timestamp,
    pftm        timestamp,
    astm        timestamp,
    aftm        timestamp,
    jctm        timestamp,
    ltct        timestamp,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (orno, asln)
);
-- Activities join their assignment lines by order and activity line; the engineer
-- rows read an engineer's lines by planned start.
CREATE INDEX IF NOT EXISTS tssoc206_acln ON tssoc206 (orno, acln);
CREATE INDEX IF NOT EXISTS tssoc206_emno ON tssoc206 (emno, pstm);

-- Activities of service orders.
CREATE TABLE IF NOT EXISTS tssoc210 (
    orno        varchar(9)  NOT NULL,
    acln        integer     NOT NULL,
    crac        varchar(8),
    dsca        varchar(30),
    cstp        varchar(3),
    cagr        varchar(3),
    ccfg        varchar(8),
    crob        varchar(50),
    oseq        integer,
    ccll        varchar(9),
    crtc        varchar(3),
    prpr        integer,
    cupr        integer,
    obpr        integer,
    cprl        varchar(10),
    cstn        varchar(10),
    asta        integer,
    skla        varchar(4),
    sklb        varchar(4),
    sklc        varchar(4),
    acdu        double precision,
    appo        smallint,
    pstm        timestamp,
    pftm        timestamp,
    estm        timestamp,
    lftm        timestamp,
    astm        timestamp,
    aftm        timestamp,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (orno, acln)
);
-- The objects view reads the activities of one configuration.
CREATE INDEX IF NOT EXISTS tssoc210_ccfg ON tssoc210 (ccfg, crob, oseq);

-- Planned activities on the objects of configurations.
CREATE TABLE IF NOT EXISTS tsspc200 (
    ccfg        varchar(8)  NOT NULL,
    crac        varchar(8)  NOT NULL,
    aseq        integer     NOT NULL,
    dsca        varchar(30),
    cagr        varchar(3),
    cstp        varchar(3),
    cwoc        varchar(6),
    crob        varchar(50),
    oseq        integer,
    esct        timestamp,
    psct        timestamp,
    pfct        timestamp,
    lfct        timestamp,
    adur        double precision,
    trtm        double precision,
    skla        varchar(4),
    sklb        varchar(4),
    sklc        varchar(4),
    appo        smallint,
    stat        integer,
    orno        varchar(9),
    acln        integer,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (ccfg, crac, aseq)
);

-- Availability types.
CREATE TABLE IF NOT EXISTS tcccp001 (
    ract        varchar(6)  NOT NULL,
    dsca        varchar(30),
    ptmu        integer,
    hrsd        double precision,
    avlb        integer,
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (ract)
);

-- Calendar lines.  stdt and endt hold the line's local start and end dates; sttm
-- and entm are times of day as hhmm numbers; ustm and uftm are the start and
-- finish in UTC.  The calendar copy replaces lines and never marks them, so this
-- table has no upd_flag.
CREATE TABLE IF NOT EXISTS tcccp030 (
    ccal        varchar(9)  NOT NULL,
    ract        varchar(6)  NOT NULL,
    stdt        timestamp   NOT NULL,
    sttm        integer     NOT NULL,
    endt        timestamp,
    entm        integer,
    cutm        double precision,
    ccap        double precision,
    ustm        timestamp,
    uftm        timestamp,
    ahrs        varchar(19),
    PRIMARY KEY (ccal, ract, stdt, sttm)
);
-- Availability type lookups join the lines by type.
CREATE INDEX IF NOT EXISTS tcccp030_ract ON tcccp030 (ract);

-- Addresses.
CREATE TABLE IF NOT EXISTS tccom130 (
    cadr        varchar(9)  NOT NULL,
    nama        varchar(35),
    namc        varchar(35),
    hono        varchar(10),
    name        varchar(30),
    pstc        varchar(10),
    upd_flag    smallint    NOT NULL DEFAULT 0,
    PRIMARY KEY (cadr)
);

-- ===========================================================================
-- Copy control
-- ===========================================================================

-- Company and platform the database belongs to (one row, written by the programs).
CREATE TABLE IF NOT EXISTS tsparameters (
    comp        integer,
    ldbp        smallint
);

-- Copy state per mirrored table.  lutm is local time.  in_use_by names the data-copy
-- run that holds the in-use mark (process id, its start in milliseconds since 1970,
-- computer); full_copy_due is 1 while a full copy that broke off is to be made again.
CREATE TABLE IF NOT EXISTS tstables (
    tablename   varchar(8)  NOT NULL,
    reqd        smallint,
    lutm        timestamp,
    filterflag  integer,
    csch        varchar(6),
    in_use      smallint,
    in_use_by   varchar(100),
    full_copy_due smallint,
    PRIMARY KEY (tablename)
);

-- Copy schedules.  sttm and entm are times of day.
CREATE TABLE IF NOT EXISTS tssyncschedule (
    csch        varchar(6)  NOT NULL,
    dsca        varchar(45),
    rtyp        smallint,
    sttm        time,
    smet        smallint,
    rint        integer,
    rinu        smallint,
    rmet        smallint,
    entm        time,
    emet        smallint,
    PRIMARY KEY (csch)
);

-- Start and finish (UTC) of the last full copy of tssoc200, tssoc210 and tssoc206.
CREATE TABLE IF NOT EXISTS tsfullsyncs (
    tablename   varchar(8)  NOT NULL,
    starttime   timestamp,
    finishtime  timestamp,
    PRIMARY KEY (tablename)
);

-- ===========================================================================
-- Change logs: one row per key with its latest change; time is UTC,
-- action is I (inserted), U (updated) or D (deleted).  Readers select the rows
-- changed after a point in time.
-- ===========================================================================

CREATE TABLE IF NOT EXISTS tssoc200_audit (
    orno        varchar(9)  NOT NULL,
    time        timestamp,
    action      char(1),
    UNIQUE (orno)
);
CREATE INDEX IF NOT EXISTS tssoc200_audit_time ON tssoc200_audit (time);

CREATE TABLE IF NOT EXISTS tssoc210_audit (
    orno        varchar(9)  NOT NULL,
    acln        integer     NOT NULL,
    time        timestamp,
    action      char(1),
    UNIQUE (orno, acln)
);
CREATE INDEX IF NOT EXISTS tssoc210_audit_time ON tssoc210_audit (time);

-- Keyed by order, line number and activity: the ERP gives a removed line's
-- number anew, and the removal stays beside the new line's insertion.
CREATE TABLE IF NOT EXISTS tssoc206_audit (
    orno        varchar(9)  NOT NULL,
    asln        integer     NOT NULL,
    acln        integer     NOT NULL,
    time        timestamp,
    action      char(1),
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
    orno        varchar(9)  NOT NULL,
    asln        integer     NOT NULL,
    acln        integer     NOT NULL,
    time        timestamp,
    action      char(1),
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
    seco        varchar(10) NOT NULL,
    dsca        varchar(30),
    vers        integer,
    pbst        timestamp,
    pbet        timestamp,
    tost        time,
    toet        time,
    uset        smallint,
    vidt        integer,
    vitt        integer,
    scse        varchar(1200),
    sase        varchar(1200),
    skse        varchar(1200),
    dspr        integer,
    aurf        smallint,
    rein        integer,
    obdc        varchar(3),
    abdc        varchar(3),
    grid        integer,
    plmd        integer,
    rlst        integer,
    rlen        integer,
    PRIMARY KEY (seco)
);

CREATE TABLE IF NOT EXISTS tsvtx002 (
    seco        varchar(10) NOT NULL,
    vfro        smallint,
    vplo        smallint,
    vrlo        smallint,
    vcmo        smallint,
    vcoo        smallint,
    vcao        smallint,
    vclo        smallint,
    dsuo        varchar(3),
    dsua        varchar(3),
    flyn        smallint,
    flin        integer,
    ftna        integer,
    fonr        integer,
    fonc        integer,
    bcna        integer,
    cfro        integer,
    cplo        integer,
    crlo        integer,
    ccmo        integer,
    ccoo        integer,
    ccao        integer,
    cclo        integer,
    sybl        integer,
    syem        integer,
    syap        integer,
    syaa        integer,
    orpo        varchar(76),
    acpo        varchar(78),
    avse        varchar(1200),
    cavb        varchar(1200),
    fint        integer,
    tobe        varchar(72),
    tobc        varchar(72),
    tabe        varchar(74),
    tabo        varchar(74),
    tpbc        varchar(44),
    tpbo        varchar(44),
    catm        integer,
    cdtm        integer,
    cctm        integer,
    cjtm        integer,
    crtm        integer,
    alsk        smallint,
    PRIMARY KEY (seco)
);

CREATE TABLE IF NOT EXISTS tsvtx003 (
    seco        varchar(10) NOT NULL,
    cfse        varchar(8),
    vfrp        smallint,
    vrlp        smallint,
    vfip        smallint,
    vtrp        smallint,
    vcmp        smallint,
    crla        integer,
    cfrp        integer,
    crlp        integer,
    cflp        integer,
    ctrp        integer,
    ccmp        integer,
    cpts        varchar(1200),
    csrp        varchar(1200),
    bcrs        integer,
    bcrv        integer,
    bctv        integer,
    bcsa        integer,
    prsh        integer,
    txapath     varchar(254),
    txaenginemachine varchar(254),
    rzpa        varchar(199),
    PRIMARY KEY (seco)
);

-- ===========================================================================
-- List filters of the planning board.  cflt is assigned by the database.
-- ===========================================================================

CREATE TABLE IF NOT EXISTS filters (
    cflt        integer     GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    seco        varchar(10),
    tviw        integer,
    fltr        varchar(29)
);
-- Filters are listed per settings code and view.
CREATE INDEX IF NOT EXISTS filters_seco ON filters (seco, tviw);

CREATE TABLE IF NOT EXISTS filterconditions (
    cflt        integer     NOT NULL,
    seqn        integer,
    cfld        integer,
    oper        integer,
    valu        varchar(29)
);
-- Conditions are read and replaced per filter.
CREATE INDEX IF NOT EXISTS filterconditions_cflt ON filterconditions (cflt);

COMMIT;
