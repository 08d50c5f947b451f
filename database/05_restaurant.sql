-- Restaurant tables, orders and menu; products and services, points of sale,
-- stock items and their movements, suppliers and hand-typed invoices.
-- The official tax-code tables (CST, TIPI, TAB_CEST) live in 08_fiscal_codes.sql.

-- ---------------------------------------------------------------------------
-- Points of sale
-- ---------------------------------------------------------------------------
CREATE TABLE PDV (
  ID_PDV     INTEGER NOT NULL,
  DESCRICAO  VARCHAR(90),
  ABREV      VARCHAR(5),
  TAXA       NUMERIC(9,2) DEFAULT 0 NOT NULL,  -- service fee, percent
  CONSTRAINT PK_PDV PRIMARY KEY (ID_PDV)
);
-- One point of sale per name (deleted ones keep theirs).
CREATE UNIQUE INDEX UQ_PDV_DESCRICAO ON PDV (DESCRICAO);
CREATE GENERATOR GEN_ID_PDV;

-- ---------------------------------------------------------------------------
-- Products and services charged to stays and sold at the counter.
-- Rows are never removed: EXCLUIDO = 'S' marks a deleted product.
-- ---------------------------------------------------------------------------
CREATE TABLE PRODUTOS_SERVICOS (
  ID_P_S         INTEGER NOT NULL,
  ID_PDV         INTEGER,
  DESCRICAO      VARCHAR(90),
  VALOR          NUMERIC(15,2) DEFAULT 0 NOT NULL,
  ESTOQUE        INTEGER DEFAULT 0 NOT NULL,
  MINIMO         INTEGER DEFAULT 0 NOT NULL,
  ULTIMA_COMPRA  DATE,
  FAB_PROPRIA    CHAR(1) DEFAULT 'N' NOT NULL,   -- 'S' made in house, 'N' bought in
  DIARIA         CHAR(1) DEFAULT 'N' NOT NULL,   -- 'S' counts as a night in the reports
  SIT_TRIBUT     VARCHAR(2),                     -- II, FF, NN, 05, 07, 12, 17, 18, 25, 27
  CODIGO_BARRAS  VARCHAR(20),
  CST            VARCHAR(3),
  NCM            VARCHAR(8),
  CEST           VARCHAR(10),
  EXCLUIDO       CHAR(1) DEFAULT 'N' NOT NULL,
  CONSTRAINT PK_PRODUTOS_SERVICOS PRIMARY KEY (ID_P_S)
);
-- One product per description and per bar code, deleted products included;
-- a product without bar code keeps it NULL (or empty, which counts as none).
CREATE UNIQUE INDEX UQ_PRODUTOS_SERVICOS_DESCRICAO ON PRODUTOS_SERVICOS (DESCRICAO);
CREATE INDEX IX_PRODUTOS_SERVICOS_COD_BARRAS ON PRODUTOS_SERVICOS (CODIGO_BARRAS);
CREATE UNIQUE INDEX UQ_PRODUTOS_SERVICOS_COD_BARRAS ON PRODUTOS_SERVICOS
  COMPUTED BY (NULLIF(CODIGO_BARRAS, ''));
CREATE INDEX IX_PRODUTOS_SERVICOS_ID_PDV ON PRODUTOS_SERVICOS (ID_PDV);
CREATE GENERATOR GEN_ID_P_S;

-- ---------------------------------------------------------------------------
-- Stock items (supplies lent to the rooms) and their movement history.
-- A deleted item has a row in ANULACAO; the ITEM row stays.
-- ---------------------------------------------------------------------------
CREATE TABLE ITEM (
  ID_ITEM              INTEGER NOT NULL,
  DESCRICAO            VARCHAR(90),
  ESTOQUE              INTEGER DEFAULT 0 NOT NULL,
  VALOR                NUMERIC(15,2) DEFAULT 0 NOT NULL,
  AVISAR               INTEGER DEFAULT 0 NOT NULL,   -- alert level
  ULTIMA_MOVIMENTACAO  DATE,
  CONSTRAINT PK_ITEM PRIMARY KEY (ID_ITEM)
);
CREATE INDEX IX_ITEM_DESCRICAO ON ITEM (DESCRICAO);
CREATE GENERATOR GEN_ID_ITEM;

CREATE TABLE ITEM_HISTORICO (
  ID_ITEM_HISTORICO  INTEGER NOT NULL,
  ID_ITEM            INTEGER,
  TIPO               CHAR(1),        -- '+' addition, '-' withdrawal
  QTD                INTEGER,
  DESCRICAO          VARCHAR(90),    -- justification
  USUARIO            VARCHAR(10),
  DATA               DATE,
  CONSTRAINT PK_ITEM_HISTORICO PRIMARY KEY (ID_ITEM_HISTORICO)
);
CREATE INDEX IX_ITEM_HISTORICO_ID_ITEM ON ITEM_HISTORICO (ID_ITEM);
CREATE INDEX IX_ITEM_HISTORICO_DATA ON ITEM_HISTORICO (DATA);
CREATE INDEX IX_ITEM_HISTORICO_USUARIO ON ITEM_HISTORICO (USUARIO);
CREATE GENERATOR GEN_ID_ITEM_HISTORICO;

-- ---------------------------------------------------------------------------
-- Suppliers. A deleted supplier has a row in ANULACAO; the row stays.
-- ---------------------------------------------------------------------------
CREATE TABLE FORNECEDOR (
  ID_FORNECEDOR  INTEGER NOT NULL,
  TIPO_PESSOA    CHAR(1),            -- 'F' person, 'J' company
  CNPJ_CPF       VARCHAR(18),        -- as typed through its mask
  RG_INSC_EST    VARCHAR(20),
  NOME           VARCHAR(90),
  CONTATO        VARCHAR(20),
  FONE_1         VARCHAR(14),        -- "(99)99999-9999"
  FAX            VARCHAR(14),
  ENDERECO       VARCHAR(100),
  BAIRRO         VARCHAR(30),
  CIDADE         VARCHAR(30),
  ESTADO         VARCHAR(2),
  CEP            VARCHAR(9),
  EMAIL          VARCHAR(50),
  OBSERVACAO     VARCHAR(250),
  RAMAL          VARCHAR(5),
  FORNECEDOR_DE  VARCHAR(50),
  PAGAR_ROY      CHAR(1) DEFAULT 'N' NOT NULL,  -- supplier paid royalties
  CONSTRAINT PK_FORNECEDOR PRIMARY KEY (ID_FORNECEDOR)
);
CREATE INDEX IX_FORNECEDOR_NOME ON FORNECEDOR (NOME);
CREATE INDEX IX_FORNECEDOR_CNPJ_CPF ON FORNECEDOR (CNPJ_CPF);
CREATE GENERATOR GEN_ID_FORNECEDOR;

-- ---------------------------------------------------------------------------
-- Invoices typed in by hand (the stays marked WALK_IN.NF = 'S' are listed
-- beside them by the invoice screen).
-- ---------------------------------------------------------------------------
CREATE TABLE NF (
  ID_NF         INTEGER NOT NULL,
  DATA_ENTRADA  DATE,
  DATA_SAIDA    DATE,
  ID_CLIENTE    INTEGER,
  ID_UH         INTEGER,
  QTD_ADULTOS   INTEGER,
  VALOR         NUMERIC(15,2),
  CONSTRAINT PK_NF PRIMARY KEY (ID_NF)
);
CREATE INDEX IX_NF_DATA_SAIDA ON NF (DATA_SAIDA);
-- the invoice list read backwards from its last row (see IDX_WALK_IN_SAIDA_DESC)
CREATE DESCENDING INDEX IX_NF_SAIDA_DESC ON NF (DATA_SAIDA, DATA_ENTRADA, ID_NF);
CREATE GENERATOR GEN_ID_NF;

-- ---------------------------------------------------------------------------
-- Restaurant menu: groups and products (read only for the screens; the rows
-- come with the database). Not to be confused with PRODUTOS_SERVICOS.
-- ---------------------------------------------------------------------------
CREATE TABLE GRUPO_PRODUTO (
  ID_GRUPO_PRODUTO  INTEGER NOT NULL,
  DESCRICAO         VARCHAR(90),
  CONSTRAINT PK_GRUPO_PRODUTO PRIMARY KEY (ID_GRUPO_PRODUTO)
);
CREATE INDEX IX_GRUPO_PRODUTO_DESCRICAO ON GRUPO_PRODUTO (DESCRICAO);
CREATE GENERATOR GEN_ID_GRUPO_PRODUTO;

CREATE TABLE PRODUTO (
  ID_PRODUTO        INTEGER NOT NULL,
  DESCRICAO         VARCHAR(90),
  REFERENCIA        VARCHAR(10),     -- menu code, four digits with leading zeros
  CODIGO_BARRAS     VARCHAR(20),
  VALOR_VENDA       NUMERIC(18,4) DEFAULT 0 NOT NULL,
  VALOR_VAREJO      NUMERIC(18,4) DEFAULT 0 NOT NULL,
  SERVICO           CHAR(1) DEFAULT 'N' NOT NULL,
  PREPARAR          CHAR(1) DEFAULT 'N' NOT NULL,  -- the kitchen prepares it
  PREPARAR_ACOMP    CHAR(1) DEFAULT 'N' NOT NULL,  -- its side dish is prepared
  EMBALAGEM         CHAR(1) DEFAULT 'N' NOT NULL,  -- take-away pays the packaging fee
  ORDEM_PEDIDOS     CHAR(1) DEFAULT 'N' NOT NULL,  -- listed in the kitchen queue
  EXCLUIDO          CHAR(1) DEFAULT 'N' NOT NULL,
  ID_GRUPO_PRODUTO  INTEGER,
  SIT_TRIBUT        VARCHAR(2),
  UN_MEDIDA         VARCHAR(6),
  CONSTRAINT PK_PRODUTO PRIMARY KEY (ID_PRODUTO)
);
CREATE INDEX IX_PRODUTO_DESCRICAO ON PRODUTO (DESCRICAO);
CREATE INDEX IX_PRODUTO_REFERENCIA ON PRODUTO (REFERENCIA);
CREATE INDEX IX_PRODUTO_CODIGO_BARRAS ON PRODUTO (CODIGO_BARRAS);
CREATE INDEX IX_PRODUTO_ID_GRUPO_PRODUTO ON PRODUTO (ID_GRUPO_PRODUTO);
CREATE GENERATOR GEN_ID_PRODUTO;

-- ---------------------------------------------------------------------------
-- Restaurant tables (or consumption cards), their openings and order lines.
-- ---------------------------------------------------------------------------
CREATE TABLE MESA (
  ID_MESA         INTEGER NOT NULL,
  DESCRICAO       VARCHAR(90),
  STATUS          CHAR(1) DEFAULT 'L' NOT NULL,     -- 'L' free, 'O' occupied
  CLIENTE         CHAR(90),                         -- fixed width on purpose
  ID_CHECK_IN     INTEGER,                          -- current (or last) opening
  AGUARDANDO_PAG  CHAR(1) DEFAULT 'N' NOT NULL,
  CONSTRAINT PK_MESA PRIMARY KEY (ID_MESA)
);
CREATE INDEX IX_MESA_STATUS ON MESA (STATUS);
CREATE INDEX IX_MESA_ID_CHECK_IN ON MESA (ID_CHECK_IN);
CREATE GENERATOR GEN_ID_MESA;

-- One row per opening of a table (unrelated to hotel stays).
CREATE TABLE CHECK_IN (
  ID_CHECK_IN         INTEGER NOT NULL,
  DATA_ENTRADA        DATE,
  HORA_ENTRADA        TIME,
  ID_FUNCIONARIO      VARCHAR(14),                  -- the attendant
  DATA_SAIDA          DATE,                         -- set by the hand-over
  HORA_SAIDA          TIME,
  PAG_PARCIAL         NUMERIC(15,2) DEFAULT 0 NOT NULL,
  IMPRESSOES_EXTRATO  INTEGER DEFAULT 0 NOT NULL,
  -- The point of sale's document reserved for the hand-over, recorded before
  -- the document is written there: a retry finishes that document instead
  -- of writing a second one, and the account takes no more changes.
  DOCUMENTO_DAV       INTEGER,
  -- The workstation (NOME_PC) whose point of sale holds, or will hold, that
  -- document: each workstation has its own point-of-sale database, so the
  -- hand-over is finished only there.
  ESTACAO_DAV         VARCHAR(100),
  -- That point of sale itself, as no other can be: a digest of the machine's
  -- id and the point of sale's database file. Two workstations may share a
  -- name; the claim is theirs only where this matches (a claim without it
  -- goes by the name).
  PDV_DAV             VARCHAR(64),
  -- The machine that claimed, by its own id (a digest of it), and its host
  -- name: the refusals name another workstation by its host name as well as
  -- its name, and the same machine whose point of sale's folder moved finishes
  -- the document that point of sale holds.
  MAQUINA_DAV         VARCHAR(64),
  COMPUTADOR_DAV      VARCHAR(100),
  -- The folder of that point of sale's database as its machine reaches it:
  -- another point of sale of the same computer is named by it.
  PASTA_PDV_DAV       VARCHAR(500),
  -- The table the opening is at: set when the table is opened, moved with
  -- the opening to another table, kept when the account ends. The kitchen
  -- queue names an unfinished dish by it after the table is opened again.
  ID_MESA             INTEGER,
  CONSTRAINT PK_CHECK_IN PRIMARY KEY (ID_CHECK_IN)
);
CREATE GENERATOR GEN_ID_CHECK_IN;

-- OBS is wider than the 34 characters typed on the order panel: transfers and
-- merges put "(MESA n) " / "(CARTAO n) " in front of the note, once per move.
-- When the result passes the column width, the oldest markers give way:
-- the note's own words are never cut.
CREATE TABLE CONSUMO (
  ID_CONSUMO      INTEGER NOT NULL,
  ID_PRODUTO      INTEGER,
  ID_CHECK_IN     INTEGER,
  QTD             NUMERIC(18,4),                    -- weights keep three decimals
  VALOR_UNIT      NUMERIC(18,2),
  DATA            DATE,
  HORA            TIME,
  VIAGEM          CHAR(1) DEFAULT 'N' NOT NULL,     -- 'S' take-away
  TAXA_EMBALAGEM  NUMERIC(9,2) DEFAULT 0,
  OBS             VARCHAR(100),
  CONCLUIDO       CHAR(1) DEFAULT 'N' NOT NULL,     -- 'S' once the kitchen is done
  CONSTRAINT PK_CONSUMO PRIMARY KEY (ID_CONSUMO)
);
CREATE INDEX IX_CONSUMO_ID_CHECK_IN ON CONSUMO (ID_CHECK_IN);
CREATE INDEX IX_CONSUMO_FILA ON CONSUMO (CONCLUIDO, DATA, HORA);
CREATE GENERATOR GEN_ID_CONSUMO;

-- A claim of a hand-over released by a user (its workstation gone), as it
-- was: the point of sale it names (PDV, the claim's PDV_DAV; ESTACAO, its
-- ESTACAO_DAV, for a claim that named no point of sale) may hold the
-- document, which the account no longer ends with and which must not be
-- billed. That workstation, and any other whose point of sale holds the same
-- document (a copy), says so at its next start and hand-over while its point
-- of sale holds the document open; RESOLVIDO 'S' once the point of sale it
-- names holds it no more (deleted, billed or cancelled there), or never did.
CREATE TABLE DAV_LIBERADO (
  ID_DAV_LIBERADO  INTEGER NOT NULL,
  ID_CHECK_IN      INTEGER NOT NULL,
  ID_MESA          INTEGER,
  CARTAO           CHAR(1) DEFAULT 'N' NOT NULL,      -- 'S': the card mode's account
  DOCUMENTO        INTEGER NOT NULL,
  ESTACAO          VARCHAR(100),
  PDV              VARCHAR(64),
  DATA             DATE,
  HORA             TIME,
  USUARIO          VARCHAR(10),
  LIBERADO_EM      VARCHAR(100),                      -- the workstation that released it
  LIBERADO_NO_COMPUTADOR VARCHAR(100),                -- and its host name
  LIBERADO_NA_PASTA VARCHAR(500),                     -- and the folder of its point of sale's database
  RESOLVIDO        CHAR(1) DEFAULT 'N' NOT NULL,
  CONSTRAINT PK_DAV_LIBERADO PRIMARY KEY (ID_DAV_LIBERADO)
);
CREATE INDEX IX_DAV_LIBERADO_PDV ON DAV_LIBERADO (RESOLVIDO, PDV);
CREATE GENERATOR GEN_ID_DAV_LIBERADO;

-- ---------------------------------------------------------------------------
-- Key triggers: a key is filled from its generator only when the insert
-- leaves it NULL, so a key reserved beforehand with GEN_ID is kept.
-- ---------------------------------------------------------------------------
SET TERM ^ ;

CREATE TRIGGER PDV_BI FOR PDV ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_PDV IS NULL) THEN NEW.ID_PDV = GEN_ID(GEN_ID_PDV, 1);
END^

CREATE TRIGGER PRODUTOS_SERVICOS_BI FOR PRODUTOS_SERVICOS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_P_S IS NULL) THEN NEW.ID_P_S = GEN_ID(GEN_ID_P_S, 1);
END^

CREATE TRIGGER ITEM_BI FOR ITEM ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_ITEM IS NULL) THEN NEW.ID_ITEM = GEN_ID(GEN_ID_ITEM, 1);
END^

CREATE TRIGGER ITEM_HISTORICO_BI FOR ITEM_HISTORICO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_ITEM_HISTORICO IS NULL) THEN NEW.ID_ITEM_HISTORICO = GEN_ID(GEN_ID_ITEM_HISTORICO, 1);
END^

CREATE TRIGGER FORNECEDOR_BI FOR FORNECEDOR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_FORNECEDOR IS NULL) THEN NEW.ID_FORNECEDOR = GEN_ID(GEN_ID_FORNECEDOR, 1);
END^

CREATE TRIGGER NF_BI FOR NF ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_NF IS NULL) THEN NEW.ID_NF = GEN_ID(GEN_ID_NF, 1);
END^

CREATE TRIGGER GRUPO_PRODUTO_BI FOR GRUPO_PRODUTO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_GRUPO_PRODUTO IS NULL) THEN NEW.ID_GRUPO_PRODUTO = GEN_ID(GEN_ID_GRUPO_PRODUTO, 1);
END^

CREATE TRIGGER PRODUTO_BI FOR PRODUTO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_PRODUTO IS NULL) THEN NEW.ID_PRODUTO = GEN_ID(GEN_ID_PRODUTO, 1);
END^

CREATE TRIGGER MESA_BI FOR MESA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_MESA IS NULL) THEN NEW.ID_MESA = GEN_ID(GEN_ID_MESA, 1);
END^

CREATE TRIGGER CHECK_IN_BI FOR CHECK_IN ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_CHECK_IN IS NULL) THEN NEW.ID_CHECK_IN = GEN_ID(GEN_ID_CHECK_IN, 1);
END^

CREATE TRIGGER CONSUMO_BI FOR CONSUMO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_CONSUMO IS NULL) THEN NEW.ID_CONSUMO = GEN_ID(GEN_ID_CONSUMO, 1);
END^

CREATE TRIGGER DAV_LIBERADO_BI FOR DAV_LIBERADO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID_DAV_LIBERADO IS NULL) THEN NEW.ID_DAV_LIBERADO = GEN_ID(GEN_ID_DAV_LIBERADO, 1);
END^

SET TERM ; ^

-- ---------------------------------------------------------------------------
-- Rows an installation comes with
-- ---------------------------------------------------------------------------

-- The point of sale of the lodging itself.
INSERT INTO PDV (ID_PDV, DESCRICAO, ABREV, TAXA) VALUES (1, 'HOSPEDAGEM', 'HOSP', 0);
SET GENERATOR GEN_ID_PDV TO 1;

-- Key 1 described DIARIA is the standard nightly-rate service: the product
-- list refuses to alter or delete it. Made in house, so it never shows in the
-- low-stock alerts.
INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, ESTOQUE, MINIMO,
    FAB_PROPRIA, DIARIA, SIT_TRIBUT, CODIGO_BARRAS, CST, NCM, CEST, EXCLUIDO)
  VALUES (1, 1, 'DIARIA', 0, 0, 0, 'S', 'S', 'NN', NULL, '0', '0', '0', 'N');
SET GENERATOR GEN_ID_P_S TO 1;

-- Restaurant menu. REFERENCIA equals the key with four digits, so the short
-- code and the menu code of the order panel find the same product. Products
-- 13 and 16 are sold by weight (scale codes for self-service and dessert).
INSERT INTO GRUPO_PRODUTO (ID_GRUPO_PRODUTO, DESCRICAO) VALUES (1, 'BEBIDAS');
INSERT INTO GRUPO_PRODUTO (ID_GRUPO_PRODUTO, DESCRICAO) VALUES (2, 'PRATOS');
INSERT INTO GRUPO_PRODUTO (ID_GRUPO_PRODUTO, DESCRICAO) VALUES (3, 'SOBREMESAS');
INSERT INTO GRUPO_PRODUTO (ID_GRUPO_PRODUTO, DESCRICAO) VALUES (4, 'PORÇÕES');
SET GENERATOR GEN_ID_GRUPO_PRODUTO TO 4;

INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (1, '0001', 'ÁGUA MINERAL SEM GÁS 500ML', 4.00, 4.00, 1, 'N', 'N', 'N', 'N', 'FF', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (2, '0002', 'ÁGUA MINERAL COM GÁS 500ML', 4.50, 4.50, 1, 'N', 'N', 'N', 'N', 'FF', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (3, '0003', 'REFRIGERANTE LATA 350ML', 6.00, 6.00, 1, 'N', 'N', 'N', 'N', 'FF', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (4, '0004', 'SUCO NATURAL DE LARANJA 500ML', 9.00, 9.00, 1, 'S', 'N', 'N', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (5, '0005', 'CERVEJA LONG NECK 355ML', 9.50, 9.50, 1, 'N', 'N', 'N', 'N', 'FF', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (6, '0006', 'CAIPIRINHA DE LIMÃO', 18.00, 18.00, 1, 'S', 'N', 'N', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (7, '0007', 'CAFÉ EXPRESSO', 5.00, 5.00, 1, 'S', 'N', 'N', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (8, '0008', 'PRATO FEITO (ARROZ, FEIJÃO, SALADA E BIFE)', 29.90, 29.90, 2, 'S', 'N', 'S', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (9, '0009', 'FILÉ À PARMEGIANA COM ARROZ E FRITAS', 54.90, 54.90, 2, 'S', 'S', 'S', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (10, '0010', 'FEIJOADA COMPLETA', 49.90, 49.90, 2, 'S', 'S', 'S', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (11, '0011', 'PEIXE GRELHADO COM LEGUMES', 46.90, 46.90, 2, 'S', 'N', 'S', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (12, '0012', 'FRANGO GRELHADO COM SALADA', 36.90, 36.90, 2, 'S', 'N', 'S', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (13, '0013', 'SELF-SERVICE (KG)', 69.90, 69.90, 2, 'N', 'N', 'S', 'N', '18', 'KG');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (14, '0014', 'PUDIM DE LEITE', 10.00, 10.00, 3, 'N', 'N', 'S', 'N', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (15, '0015', 'MOUSSE DE MARACUJÁ', 9.00, 9.00, 3, 'N', 'N', 'S', 'N', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (16, '0016', 'SORVETE (KG)', 59.90, 59.90, 3, 'N', 'N', 'S', 'N', '18', 'KG');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (17, '0017', 'PORÇÃO DE BATATA FRITA', 28.00, 28.00, 4, 'S', 'N', 'S', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (18, '0018', 'PORÇÃO DE MANDIOCA FRITA', 26.00, 26.00, 4, 'S', 'N', 'S', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (19, '0019', 'PORÇÃO DE CALABRESA ACEBOLADA', 34.00, 34.00, 4, 'S', 'N', 'S', 'S', '18', 'UN');
INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, ID_GRUPO_PRODUTO,
    PREPARAR, PREPARAR_ACOMP, EMBALAGEM, ORDEM_PEDIDOS, SIT_TRIBUT, UN_MEDIDA)
  VALUES (20, '0020', 'PORÇÃO DE ISCA DE FRANGO', 36.00, 36.00, 4, 'S', 'N', 'S', 'S', '18', 'UN');
SET GENERATOR GEN_ID_PRODUTO TO 20;
