-- A small planning database for the loader and lookup tests, valid on SQLite and PostgreSQL.
-- The window the tests use is Monday 11 March 2024 to Friday 15 March 2024. Codes are stored
-- without trailing blanks; an empty code is '' (not NULL), as the data copy writes it.

INSERT INTO tsparameters (comp, ldbp) VALUES (812, 1);

-- Reference data.
INSERT INTO tsmdm030 (cstp, dsca, prod, ract, dahe) VALUES ('RP', 'Repair', 'Pumps', 'AV1', 1);
INSERT INTO tsmdm030 (cstp, dsca, prod, ract, dahe) VALUES ('MT', NULL, NULL, NULL, NULL);
INSERT INTO tsclm024 (sltt, dsca) VALUES (8.5, 'Next day');
INSERT INTO tsclm024 (sltt, dsca) VALUES (2.25, 'Urgent');
INSERT INTO tsclm020 (crtc, dsca, ccal, rctt, enst, sltn) VALUES ('R4', 'Four hours', 'CAL_C01', 4, 1.5, 8);
INSERT INTO tsmdm130 (skll, dsca) VALUES ('SK1', 'Hydraulics');
INSERT INTO tsmdm130 (skll, dsca) VALUES ('SK2', 'Electrics');
INSERT INTO tsmdm130 (skll, dsca) VALUES ('SK3', 'Controls');
-- AV3 has no calendar line and so is no availability type the board offers.
INSERT INTO tcccp001 (ract, dsca) VALUES ('AV1', 'Available');
INSERT INTO tcccp001 (ract, dsca) VALUES ('AV2', 'Standby');
INSERT INTO tcccp001 (ract, dsca) VALUES ('AV3', 'Unused');

-- Service centres and areas. C09 has engineers but no centre row.
INSERT INTO tsmdm100 (cwoc, dsca, ccal, wctp, cmwc) VALUES ('C01', 'North', 'CAL_C01', 1, NULL);
INSERT INTO tsmdm100 (cwoc, dsca, ccal, wctp, cmwc) VALUES ('C02', 'South', 'CAL_C02', 2, 'C01');
INSERT INTO tsmdm105 (csar, dsca, artp, cmsa, cwoc) VALUES ('A1', 'City', 1, NULL, 'C01');
INSERT INTO tsmdm105 (csar, dsca, artp, cmsa, cwoc) VALUES ('A2', 'Harbour', 1, 'A1', 'C01');
INSERT INTO tsmdm105 (csar, dsca, artp, cmsa, cwoc) VALUES ('A3', 'Hills', 2, NULL, 'C02');

-- Engineers. Bert has no calendar of his own (his centre's applies); Eva's centre is missing;
-- E07's name is blank; O'Neil's number holds a quote.
INSERT INTO tsmdm140 (emno, dsca, cwoc, ccal, csar, frmn, mpod) VALUES ('E01', 'Anna', 'C01', 'CAL_E01', 'A1', 'F1', 1.5);
INSERT INTO tsmdm140 (emno, dsca, cwoc, ccal, csar, frmn, mpod) VALUES ('E02', 'Bert', 'C01', '', 'A2', 'F1', 0);
INSERT INTO tsmdm140 (emno, dsca, cwoc, ccal, csar, frmn, mpod) VALUES ('E03', 'Cora', 'C02', 'CAL_E03', 'A3', 'F2', 0);
INSERT INTO tsmdm140 (emno, dsca, cwoc, ccal, csar, frmn, mpod) VALUES ('E04', 'Dirk', 'C01', 'CAL_E04', 'A1', 'F1', 0);
INSERT INTO tsmdm140 (emno, dsca, cwoc, ccal, csar, frmn, mpod) VALUES ('E05', 'Eva', 'C09', 'CAL_E01', 'A1', 'F3', 0);
INSERT INTO tsmdm140 (emno, dsca, cwoc, ccal, csar, frmn, mpod) VALUES ('E07', '  ', 'C02', 'CAL_E03', 'A3', 'F2', 0);
INSERT INTO tsmdm140 (emno, dsca, cwoc, ccal, csar, frmn, mpod) VALUES ('E''6', 'O''Neil', 'C02', 'CAL_E03', 'A3', 'F2', 0);
INSERT INTO tsmdm135 (emno, skll, cogr) VALUES ('E01', 'SK1', 'G');
INSERT INTO tsmdm135 (emno, skll, cogr) VALUES ('E01', 'SK2', 'G');
INSERT INTO tsmdm135 (emno, skll, cogr) VALUES ('E01', 'SK3', 'G');
INSERT INTO tsmdm135 (emno, skll, cogr) VALUES ('E02', 'SK1', 'G');
INSERT INTO tsmdm135 (emno, skll, cogr) VALUES ('E02', 'SK2', 'G');
INSERT INTO tsmdm135 (emno, skll, cogr) VALUES ('E03', 'SK3', 'G');
INSERT INTO tsmdm135 (emno, skll, cogr) VALUES ('E05', 'SK1', 'G');
INSERT INTO tsmdm135 (emno, skll, cogr) VALUES ('E''6', 'SK1', 'G');

-- Calendar lines. stdt/endt decide an engineer's availability in the window; ustm/uftm are
-- the shaded periods. CAL_X holds one line for each way a line can meet the window.
INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, ustm, uftm, ahrs) VALUES ('CAL_E01', 'AV1', '2024-03-12 08:00:00', 800, '2024-03-12 17:00:00', 1700, '2024-03-12 08:00:00', '2024-03-12 17:00:00', '8');
INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, ustm, uftm, ahrs) VALUES ('CAL_C01', 'AV2', '2024-03-10 00:00:00', 0, '2024-03-11 00:00:00', 0, '2024-03-10 00:00:00', '2024-03-11 00:00:00', '24');
INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, ustm, uftm, ahrs) VALUES ('CAL_E03', 'AV1', '2024-03-20 08:00:00', 800, '2024-03-20 17:00:00', 1700, '2024-03-20 08:00:00', '2024-03-20 17:00:00', '8');
INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, ustm, uftm, ahrs) VALUES ('CAL_E04', 'AV2', '2024-03-01 00:00:00', 0, '2024-03-31 00:00:00', 0, '2024-03-01 00:00:00', '2024-03-31 00:00:00', '160');
INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, ustm, uftm, ahrs) VALUES ('CAL_X', 'AV1', '2024-03-10 08:00:00', 1, NULL, NULL, '2024-03-10 08:00:00', '2024-03-16 17:00:00', NULL);
INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, ustm, uftm, ahrs) VALUES ('CAL_X', 'AV2', '2024-03-10 00:00:00', 2, NULL, NULL, '2024-03-10 00:00:00', '2024-03-11 00:00:00', '24');
INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, ustm, uftm, ahrs) VALUES ('CAL_X', 'AV1', '2024-03-13 09:00:00', 3, NULL, NULL, '2024-03-13 09:00:00', '2024-03-13 12:00:00', '3');
INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, ustm, uftm, ahrs) VALUES ('CAL_X', 'AV1', '2024-03-01 08:00:00', 4, NULL, NULL, '2024-03-01 08:00:00', '2024-03-02 17:00:00', '9');
INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, ustm, uftm, ahrs) VALUES ('CAL_X', 'AV1', '2024-03-15 08:00:00', 5, NULL, NULL, '2024-03-15 08:00:00', '2024-03-15 17:00:00', '9');
INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, ustm, uftm, ahrs) VALUES ('CAL_X', 'AV2', '2024-03-20 08:00:00', 6, NULL, NULL, '2024-03-20 08:00:00', '2024-03-21 17:00:00', '9');

-- Addresses. AD2 has no house number.
INSERT INTO tccom130 (cadr, nama, namc, hono, name, pstc) VALUES ('AD1', 'Mill', 'Main Street', '1', 'Amstel', '1000');
INSERT INTO tccom130 (cadr, nama, namc, hono, name, pstc) VALUES ('AD2', 'Dock', 'Quay', NULL, 'Harbour', '2000');
INSERT INTO tccom130 (cadr, nama, namc, hono, name, pstc) VALUES ('AD3', 'Pump house', 'Canal', '7', 'Amstel', '1001');
INSERT INTO tccom130 (cadr, nama, namc, hono, name, pstc) VALUES ('AD4', 'Head office', 'Square', '3', 'Amstel', '1002');

-- Configurations: CFG1 names all three engineers; CFG2 has no first preferred one; CFG3's first
-- preferred engineer does not exist; CFG4's first preferred engineer has a blank name.
INSERT INTO tscfg220 (ccfg, dsca, cwoc, csar, teca, tecb, tecr, cadr) VALUES ('CFG1', 'Pumping station', 'C01', 'A1', 'E02', 'E03', 'E04', 'AD4');
INSERT INTO tscfg220 (ccfg, dsca, cwoc, csar, teca, tecb, tecr, cadr) VALUES ('CFG2', 'Lock', 'C02', 'A3', '', 'E03', 'E04', '');
INSERT INTO tscfg220 (ccfg, dsca, cwoc, csar, teca, tecb, tecr, cadr) VALUES ('CFG3', 'Bridge', 'C01', 'A2', 'E99', 'E04', '', '');
INSERT INTO tscfg220 (ccfg, dsca, cwoc, csar, teca, tecb, tecr, cadr) VALUES ('CFG4', 'Weir', 'C02', 'A3', 'E07', 'E03', '', '');
INSERT INTO tscfg220 (ccfg, dsca, cwoc, csar, teca, tecb, tecr, cadr) VALUES ('CF''5', 'Quote', 'C01', 'A1', '', '', '', '');
-- Objects: OBJ1 has an engineer and a delivery address; OBJ2 has neither.
INSERT INTO tscfg200 (ccfg, crob, oseq, dsca, emno, cdel) VALUES ('CFG1', 'OBJ1', 1, 'Main pump', 'E01', 'AD3');
INSERT INTO tscfg200 (ccfg, crob, oseq, dsca, emno, cdel) VALUES ('CFG1', 'OBJ2', 1, 'Spare pump', '', '');
INSERT INTO tscfg200 (ccfg, crob, oseq, dsca, emno, cdel) VALUES ('CF''5', 'OB''J', 1, 'Quoted object', '', '');

-- Orders. In the queue: O1 (no start), O3 (interrupted), O4 (no engineer), O5 (interrupted,
-- 10:00 on the window's last day), O6 (interrupted, before the window), O7 (no engineer, after
-- the window), O'8 (no start, a quote in its number), O9 (no start, costed). Not in the queue:
-- O2 (planned with an engineer). OX has a status no flag selects.
INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, pstm, csco, csqu, stbp) VALUES ('O1', 'CFG1', 'AD1', 'Miller', 5, 'C01', 'A1', '', 0, 0, 1, NULL, 'SC1', 'Q1', 'BP1');
INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, pstm, csco, csqu, stbp) VALUES ('O2', 'CFG2', 'AD2', 'Docker', 10, 'C01', 'A1', 'E01', 0, 0, 0, '2024-03-12 10:00:00', '', '', '');
INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, pstm, csco, csqu, stbp) VALUES ('O3', 'CFG1', 'AD1', 'Miller', 10, 'C01', 'A2', 'E01', 1, 1, 0, '2024-03-12 10:00:00', '', '', '');
INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, pstm, csco, csqu, stbp) VALUES ('O4', 'CFG1', 'AD9', 'Nobody', 15, 'C02', 'A3', '', 0, 0, 0, '2024-03-13 09:00:00', '', '', '');
INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, pstm, csco, csqu, stbp) VALUES ('O5', 'CFG2', '', 'Late', 10, 'C01', 'A1', 'E02', 0, 1, 0, '2024-03-15 10:00:00', '', '', '');
INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, pstm, csco, csqu, stbp) VALUES ('O6', 'CFG3', '', 'Early', 20, 'C01', 'A2', 'E04', 0, 1, 0, '2024-03-08 09:00:00', '', '', '');
INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, pstm, csco, csqu, stbp) VALUES ('O7', 'CFG4', '', 'Later', 25, 'C02', 'A3', '', 0, 0, 0, '2024-03-20 09:00:00', '', '', '');
INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, pstm, csco, csqu, stbp) VALUES ('O''8', 'CF''5', 'AD1', 'Quoted', 35, 'C01', 'A1', '', 0, 0, 0, NULL, '', '', '');
INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, pstm, csco, csqu, stbp) VALUES ('O9', 'CFG2', '', 'Costed', 23, 'C02', 'A3', '', 0, 0, 0, NULL, '', '', '');
INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, pstm, csco, csqu, stbp) VALUES ('OX', 'CFG2', '', 'Odd', 30, 'C01', 'A1', '', 0, 0, 0, NULL, '', '', '');

-- Activities. In the activity queue: O1/10 (no start), O2/20 (no assignment line), O3/10
-- (interrupted order), O'8/10 (no start). Assigned and so not in the queue: O1/20, O2/10.
INSERT INTO tssoc210 (orno, acln, dsca, ccfg, crob, oseq, asta, pstm) VALUES ('O1', 10, 'Inspect', 'CFG1', 'OBJ1', 1, 5, NULL);
INSERT INTO tssoc210 (orno, acln, dsca, ccfg, crob, oseq, asta, pstm) VALUES ('O1', 20, 'Repair', 'CFG1', 'OBJ2', 1, 20, '2024-03-12 13:00:00');
INSERT INTO tssoc210 (orno, acln, dsca, ccfg, crob, oseq, asta, pstm) VALUES ('O2', 10, 'Service', 'CFG2', '', 0, 10, '2024-03-12 08:00:00');
INSERT INTO tssoc210 (orno, acln, dsca, ccfg, crob, oseq, asta, pstm) VALUES ('O2', 20, 'Test', 'CFG2', '', 0, 10, '2024-03-14 08:00:00');
INSERT INTO tssoc210 (orno, acln, dsca, ccfg, crob, oseq, asta, pstm) VALUES ('O3', 10, 'Stopped', 'CFG1', 'OBJ1', 1, 10, '2024-03-12 10:00:00');
INSERT INTO tssoc210 (orno, acln, dsca, ccfg, crob, oseq, asta, pstm) VALUES ('O''8', 10, 'Quoted', 'CF''5', 'OB''J', 1, 35, NULL);

-- Assignment lines: E01 holds O1/20, O2/10, O3/10 (interrupted order) and O1/10 without a start.
INSERT INTO tssoc206 (orno, asln, acln, emno, pstm, pftm) VALUES ('O1', 1, 20, 'E01', '2024-03-12 13:00:00', '2024-03-12 15:00:00');
INSERT INTO tssoc206 (orno, asln, acln, emno, pstm, pftm) VALUES ('O2', 1, 10, 'E01', '2024-03-12 08:00:00', '2024-03-12 09:00:00');
INSERT INTO tssoc206 (orno, asln, acln, emno, pstm, pftm) VALUES ('O3', 1, 10, 'E01', '2024-03-12 10:00:00', '2024-03-12 11:00:00');
INSERT INTO tssoc206 (orno, asln, acln, emno, pstm, pftm) VALUES ('O1', 2, 10, 'E01', NULL, NULL);

-- Planned activities of CFG1 (centre C01, area A1) and CFG2 (C02, A3).
INSERT INTO tsspc200 (ccfg, crac, aseq, dsca, crob, oseq, psct, stat, orno, acln) VALUES ('CFG1', 'FREE', 1, 'Free', 'OBJ1', 1, '2024-03-12 08:00:00', 5, '', 0);
INSERT INTO tsspc200 (ccfg, crac, aseq, dsca, crob, oseq, psct, stat, orno, acln) VALUES ('CFG1', 'RELEASED', 1, 'Released', 'OBJ1', 1, '2024-03-12 09:00:00', 10, '', 0);
INSERT INTO tsspc200 (ccfg, crac, aseq, dsca, crob, oseq, psct, stat, orno, acln) VALUES ('CFG2', 'MOVED', 1, 'Transferred', '', 0, '2024-03-12 10:00:00', 10, 'O2', 10);
INSERT INTO tsspc200 (ccfg, crac, aseq, dsca, crob, oseq, psct, stat, orno, acln) VALUES ('CFG1', 'FINAL', 1, 'Final', 'OBJ2', 1, '2024-03-13 08:00:00', 15, '', 0);
INSERT INTO tsspc200 (ccfg, crac, aseq, dsca, crob, oseq, psct, stat, orno, acln) VALUES ('CFG1', 'DONE', 1, 'Completed', 'OBJ2', 1, '2024-03-14 08:00:00', 15, 'O1', 20);
INSERT INTO tsspc200 (ccfg, crac, aseq, dsca, crob, oseq, psct, stat, orno, acln) VALUES ('CFG1', 'NOSTART', 1, 'No start', 'OBJ1', 1, NULL, 5, '', 0);
INSERT INTO tsspc200 (ccfg, crac, aseq, dsca, crob, oseq, psct, stat, orno, acln) VALUES ('CFG1', 'LATER', 1, 'Later', 'OBJ1', 1, '2024-03-20 08:00:00', 5, '', 0);
