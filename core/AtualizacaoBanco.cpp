#include "core/AtualizacaoBanco.h"
#include "base/Erros.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "core/DefinicaoBanco.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace AtualizacaoBanco {

namespace {

// ------------------------------------------------------------ metadata

bool existe(ConexaoBanco &c, const QString &sql, const Valores &v) { return !c.ler(sql, v).vazia(); }

bool temTabela(ConexaoBanco &c, const QString &tabela)
{
    return existe(c,
                  QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ? AND RDB$VIEW_BLR IS NULL"),
                  {tabela});
}

bool temColuna(ConexaoBanco &c, const QString &tabela, const QString &coluna)
{
    return existe(c,
                  QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                  {tabela, coluna});
}

bool colunaObrigatoria(ConexaoBanco &c, const QString &tabela, const QString &coluna)
{
    return c.valor(QStringLiteral("SELECT COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF "
                                  "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                  "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?"),
                   {tabela, coluna})
               .toInt()
        == 1;
}

bool temIndice(ConexaoBanco &c, const QString &nome)
{
    return existe(c, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {nome});
}

bool indiceUnico(ConexaoBanco &c, const QString &nome)
{
    return existe(c, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ? AND RDB$UNIQUE_FLAG = 1"),
                  {nome});
}

bool temRestricao(ConexaoBanco &c, const QString &nome)
{
    return existe(c, QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = ?"), {nome});
}

bool temGerador(ConexaoBanco &c, const QString &nome)
{
    return existe(c, QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"), {nome});
}

bool temGatilho(ConexaoBanco &c, const QString &nome)
{
    return existe(c, QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"), {nome});
}

QString textoRegra(ConexaoBanco &c, const QString &nome)
{
    return c.ler(QStringLiteral("SELECT T.RDB$TRIGGER_SOURCE AS FONTE FROM RDB$CHECK_CONSTRAINTS CC "
                                "JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME = CC.RDB$TRIGGER_NAME "
                                "WHERE CC.RDB$CONSTRAINT_NAME = ?"),
                 {nome})
        .texto(QStringLiteral("FONTE"));
}

QString textoVisao(ConexaoBanco &c, const QString &nome)
{
    return c.ler(QStringLiteral("SELECT RDB$VIEW_SOURCE AS FONTE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                 {nome})
        .texto(QStringLiteral("FONTE"));
}

// The statements a connection prepared (and keeps) hold the tables and
// indices they read: the engine refuses to drop or change those ("object in
// use") while they are kept. A fresh attachment holds none.
void soltarComandos(ConexaoBanco &c)
{
    c.desconectar();
    c.conectar();
}

// One change of the definition in a transaction of its own (the engine
// shows a table or column to the statements only after its creation is
// committed).
void ddl(ConexaoBanco &c, const QString &sql)
{
    c.emTransacao([&] { c.executar(sql); });
}

// ------------------------------------------------------------ steps

struct Passo {
    QString descricao;
    std::function<bool(ConexaoBanco &)> presente;
    // Applies what is missing; every part checks its own presence first, so
    // a step stopped half-way goes on. Returns a note for the report, or
    // an empty text.
    std::function<QString(ConexaoBanco &)> aplicar;
    QString tabelaCriada = {}; // the table of the definition the step creates
    // What in the database's rows would stop `aplicar` (empty: nothing).
    // Asked of every missing step before the first one is applied, so that
    // an upgrade that cannot finish changes nothing.
    std::function<QString(ConexaoBanco &)> impede = {};
    // Its presence is told by reading the data's rows (large tables), not
    // the catalogue: the start-up does not ask it.
    bool lidoNasLinhas = false;
};

// The object a statement creates and the table it is on, read from the
// statement: "CREATE [UNIQUE] [DESCENDING] INDEX nome ON tabela ...",
// "CREATE TABLE nome (...)" or "ALTER TABLE tabela ADD CONSTRAINT nome ...".
struct Criado {
    QString nome;
    QString tabela;
    bool restricao = false;
};

Criado criado(const QString &sql)
{
    static const QRegularExpression indice(QStringLiteral("^CREATE (?:UNIQUE |DESCENDING )*INDEX (\\w+) ON (\\w+)"));
    static const QRegularExpression tabela(QStringLiteral("^CREATE TABLE (\\w+)"));
    static const QRegularExpression restricao(QStringLiteral("^ALTER TABLE (\\w+) ADD CONSTRAINT (\\w+)"));
    if (const QRegularExpressionMatch m = indice.match(sql); m.hasMatch())
        return {m.captured(1), m.captured(2)};
    if (const QRegularExpressionMatch m = tabela.match(sql); m.hasMatch())
        return {m.captured(1), m.captured(1)};
    if (const QRegularExpressionMatch m = restricao.match(sql); m.hasMatch())
        return {m.captured(2), m.captured(1), true};
    Q_ASSERT_X(false, "AtualizacaoBanco", "comando que não cria índice, tabela nem restrição");
    return {};
}

Passo indice(const QString &criar)
{
    const QString nome = criado(criar).nome;
    return {QStringLiteral("índice %1").arg(nome), [nome](ConexaoBanco &c) { return temIndice(c, nome); },
            [criar](ConexaoBanco &c) {
                ddl(c, criar);
                return QString();
            }};
}

Passo tabela(const QString &criar)
{
    const QString nome = criado(criar).nome;
    return {QStringLiteral("tabela %1").arg(nome), [nome](ConexaoBanco &c) { return temTabela(c, nome); },
            [criar](ConexaoBanco &c) {
                ddl(c, criar);
                return QString();
            },
            nome};
}

Passo coluna(const QString &tabela, const QString &nome, const QString &tipo)
{
    return {QStringLiteral("coluna %1.%2").arg(tabela, nome),
            [tabela, nome](ConexaoBanco &c) { return temColuna(c, tabela, nome); },
            [tabela, nome, tipo](ConexaoBanco &c) {
                ddl(c, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, nome, tipo));
                return QString();
            }};
}

// A value that must not repeat: a constraint or a unique index (`criar`
// names it and its table). Rows that repeat it stop the upgrade before it
// changes anything, named with their keys (`chave`), unless `antes` makes
// them differ; an index of the same name that allowed repeats, and `antigo`
// (the index it replaces), go.
struct Unico {
    QString descricao;
    QString valor; // the expression that must not repeat
    QString chave; // the column that tells the rows apart to whoever mends them
    QString criar;
    QString antigo = {};
    // Run before the check of repeats: leaves none (removes repeats that
    // carry nothing, or makes them differ); its note goes to the report.
    std::function<QString(ConexaoBanco &)> antes = {};
};

// The values of the table that repeat (the first ten), each with how many
// times and the keys of its rows: "\"MARIA\" (2 vezes: ID_USUARIO 5, 7)".
// Empty when none (or no such table yet).
QString repetidos(ConexaoBanco &c, const Unico &u, const QString &tabela)
{
    if (!temTabela(c, tabela))
        return {};
    QStringList v;
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT FIRST 10 %1 AS VALOR, COUNT(*) AS VEZES FROM %2 WHERE %1 IS "
                                                    "NOT NULL GROUP BY 1 HAVING COUNT(*) > 1 ORDER BY 1")
                                         .arg(u.valor, tabela))) {
        QStringList chaves;
        for (const Linha &k : c.lerTodas(QStringLiteral("SELECT %3 AS K FROM %2 WHERE %1 = ? ORDER BY 1")
                                             .arg(u.valor, tabela, u.chave),
                                         {l.valor(QStringLiteral("VALOR"))}))
            chaves << k.texto(QStringLiteral("K"));
        v << QStringLiteral("\"%1\" (%2 vezes: %3 %4)")
                 .arg(l.texto(QStringLiteral("VALOR")), l.texto(QStringLiteral("VEZES")), u.chave,
                      chaves.join(QStringLiteral(", ")));
    }
    if (v.isEmpty())
        return {};
    return QStringLiteral("A tabela %1 tem valores repetidos que agora devem ser únicos (%2): %3.")
        .arg(tabela, u.descricao, v.join(QStringLiteral(", ")));
}

Passo unico(const Unico &u)
{
    const Criado k = criado(u.criar);
    auto principal = [k](ConexaoBanco &c) { return k.restricao ? temRestricao(c, k.nome) : indiceUnico(c, k.nome); };
    Passo p{u.descricao + QStringLiteral(" (%1)").arg(k.nome),
            [u, principal](ConexaoBanco &c) { return principal(c) && (u.antigo.isEmpty() || !temIndice(c, u.antigo)); },
            [u, k, principal](ConexaoBanco &c) {
                QString nota;
                if (!principal(c)) {
                    if (u.antes)
                        nota = u.antes(c);
                    // Checked before the upgrade began; a workstation that
                    // wrote meanwhile stops it here.
                    if (const QString r = repetidos(c, u, k.tabela); !r.isEmpty())
                        throw ErroSistema(r);
                    soltarComandos(c);
                    if (!k.restricao && temIndice(c, k.nome))
                        ddl(c, QStringLiteral("DROP INDEX %1").arg(k.nome));
                    ddl(c, u.criar);
                }
                if (!u.antigo.isEmpty() && temIndice(c, u.antigo))
                    ddl(c, QStringLiteral("DROP INDEX %1").arg(u.antigo));
                return nota;
            }};
    p.impede = [u, k, principal](ConexaoBanco &c) {
        return u.antes || principal(c) ? QString() : repetidos(c, u, k.tabela);
    };
    return p;
}

// The generator of a table's key (GEN_<key>) and the trigger that fills the
// key from it when an insert leaves it empty (<table>_BI).
bool temGatilhoChave(ConexaoBanco &c, const QString &tabela, const QString &col)
{
    return temGerador(c, QStringLiteral("GEN_") + col) && temGatilho(c, tabela + QStringLiteral("_BI"));
}

void criarGatilhoChave(ConexaoBanco &c, const QString &tabela, const QString &col)
{
    const QString gerador = QStringLiteral("GEN_") + col;
    const QString gatilho = tabela + QStringLiteral("_BI");
    if (!temGerador(c, gerador))
        ddl(c, QStringLiteral("CREATE GENERATOR %1").arg(gerador));
    if (!temGatilho(c, gatilho))
        ddl(c, QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                              "IF (NEW.%3 IS NULL) THEN NEW.%3 = GEN_ID(%4, 1); END")
                   .arg(gatilho, tabela, col, gerador));
}

Passo gatilhoChave(const QString &tabela, const QString &col)
{
    return {QStringLiteral("gerador GEN_%1 e gatilho %2_BI").arg(col, tabela),
            [=](ConexaoBanco &c) { return temGatilhoChave(c, tabela, col); },
            [=](ConexaoBanco &c) {
                criarGatilhoChave(c, tabela, col);
                return QString();
            }};
}

// A key of its own for a table that had none: the column, its generator and
// trigger, the rows there filled from the generator, then the column
// required and the primary key.
Passo chave(const QString &tabela, const QString &col)
{
    const QString pk = QStringLiteral("PK_") + tabela;
    return {QStringLiteral("chave %1.%2").arg(tabela, col),
            [=](ConexaoBanco &c) {
                return temColuna(c, tabela, col) && temGatilhoChave(c, tabela, col)
                    && colunaObrigatoria(c, tabela, col) && temRestricao(c, pk);
            },
            [=](ConexaoBanco &c) {
                if (!temColuna(c, tabela, col))
                    ddl(c, QStringLiteral("ALTER TABLE %1 ADD %2 INTEGER").arg(tabela, col));
                criarGatilhoChave(c, tabela, col);
                int n = 0;
                c.emTransacao([&] {
                    n = c.executar(
                        QStringLiteral("UPDATE %1 SET %2 = GEN_ID(GEN_%2, 1) WHERE %2 IS NULL").arg(tabela, col));
                });
                if (!colunaObrigatoria(c, tabela, col))
                    ddl(c, QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL").arg(tabela, col));
                if (!temRestricao(c, pk))
                    ddl(c, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(tabela, pk, col));
                return n > 0 ? QStringLiteral("%1 linha(s) numerada(s)").arg(n) : QString();
            }};
}

// A source text as the definition compares it.
bool mesmaFonte(const QString &a, const QString &b)
{
    return DefinicaoBanco::fonteComparada(a) == DefinicaoBanco::fonteComparada(b);
}

// A check rule that an earlier version lacked or had with another text
// (`anteriores`): that one goes, this one comes. Any other text is not of
// this system's history and is left for the comparison with the
// definition to name.
Passo regra(const QString &tabela, const QString &nome, const QString &texto, const QStringList &anteriores = {})
{
    return {QStringLiteral("regra %1").arg(nome),
            [=](ConexaoBanco &c) {
                if (!temRestricao(c, nome))
                    return false;
                const QString atual = textoRegra(c, nome);
                return std::none_of(anteriores.begin(), anteriores.end(),
                                    [&](const QString &a) { return mesmaFonte(atual, a); });
            },
            [=](ConexaoBanco &c) {
                if (temRestricao(c, nome))
                    ddl(c, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(tabela, nome));
                ddl(c, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(tabela, nome, texto));
                return QString();
            }};
}

const QString kDocumentoCliente = QStringLiteral(
    "NULLIF(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CNPJ_CPF, '.', ''), '-', ''), '/', ''), '(', ''), "
    "')', ''), ':', ''), ' ', ''), '')");

const QString kVisaoConferenciaPS = QStringLiteral(
    "SELECT PP.ID_P_S, PP.QTD, PP.ID_TIPO_UH, CAST(NULL AS INTEGER)\n"
    "    FROM PADRAO_PS PP\n"
    "    JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = PP.ID_P_S AND PS.EXCLUIDO = 'N'\n"
    "  UNION ALL\n"
    "  SELECT PU.ID_PS, PU.QTD, CAST(NULL AS INTEGER), PU.ID_UH\n"
    "    FROM PADRAO_PS_UH PU\n"
    "    JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = PU.ID_PS AND PS.EXCLUIDO = 'N'");
// The view as the earlier versions had it: a room's products left out by
// the deletion register only.
const QString kVisaoConferenciaPSAnterior = QStringLiteral(
    "SELECT PP.ID_P_S, PP.QTD, PP.ID_TIPO_UH, CAST(NULL AS INTEGER) FROM PADRAO_PS PP "
    "JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = PP.ID_P_S AND PS.EXCLUIDO = 'N' "
    "UNION ALL SELECT PU.ID_PS, PU.QTD, CAST(NULL AS INTEGER), PU.ID_UH FROM PADRAO_PS_UH PU "
    "WHERE NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_P_S = PU.ID_PS)");

// Lines of ended accounts whose product is outside the kitchen queue and
// that were never concluded: an account that ends now concludes them.
const QString kConsumosAbertos = QStringLiteral(
    "FROM CONSUMO C WHERE C.CONCLUIDO <> 'S' "
    "AND EXISTS (SELECT 1 FROM CHECK_IN K WHERE K.ID_CHECK_IN = C.ID_CHECK_IN AND K.DATA_SAIDA IS NOT NULL) "
    "AND NOT EXISTS (SELECT 1 FROM PRODUTO P WHERE P.ID_PRODUTO = C.ID_PRODUTO AND P.ORDEM_PEDIDOS = 'S')");

// ------------------------------------------------------------ fills

// A fill whose work cannot be told from the rows once the database is in
// service (a night marked by it and one left unmarked since look alike)
// records its name in PASSO_APLICADO in the transaction of its rows: it runs
// once per database, whatever made the objects it fills. A database made
// from database/ has every such name (it had nothing to fill).
bool passoAplicado(ConexaoBanco &c, const QString &nome)
{
    return temTabela(c, QStringLiteral("PASSO_APLICADO"))
        && existe(c, QStringLiteral("SELECT 1 FROM PASSO_APLICADO WHERE PASSO = ?"), {nome});
}

// `preencher` writes the rows and returns the note for the report.
Passo umaVez(const QString &descricao, const QString &nome, const std::function<QString(ConexaoBanco &)> &preencher)
{
    return {descricao, [nome](ConexaoBanco &c) { return passoAplicado(c, nome); },
            [nome, preencher](ConexaoBanco &c) {
                QString nota;
                c.emTransacao([&] {
                    nota = preencher(c);
                    c.executar(QStringLiteral("INSERT INTO PASSO_APLICADO (PASSO) VALUES (?)"), {nome});
                });
                return nota;
            }};
}

// The number the engine gave the domain of a column ("RDB$307": 307), or -1
// when the column has a domain of its own.
qint64 numeroDoDominio(ConexaoBanco &c, const QString &tabela, const QString &coluna)
{
    const QString dominio = c.ler(QStringLiteral("SELECT RDB$FIELD_SOURCE AS D FROM RDB$RELATION_FIELDS "
                                                 "WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                                  {tabela, coluna})
                                .texto(QStringLiteral("D"))
                                .trimmed();
    bool ok = false;
    const qint64 n = dominio.startsWith(QLatin1String("RDB$")) ? dominio.mid(4).toLongLong(&ok) : -1;
    return ok ? n : -1;
}

// A column that the rows an earlier version wrote need filled: the column,
// added to a table of an earlier version, then `preencher` run on those
// rows once per database (recorded as TABELA.COLUNA), also when an earlier
// upgrade added the column without filling it. Once the database is in
// service a row left empty since cannot be told from one the fill missed: a
// later run fills nothing. A table made with the column (by a definition
// that had it) holds no row of those versions: nothing is filled there. The
// engine names the domain of each column from one counter, in the order the
// columns are made, and a backup keeps those names: a column made with its
// table has the number after the one of the column before it in that CREATE
// TABLE (`anterior`), one added later a higher one. An earlier upgrade
// stopped between the column and the fill left the generator
// TMP_<TABELA>_<COLUNA>: it goes with the fill. `nota` tells how many rows
// were filled (%1).
QList<Passo> colunaPreenchida(const QString &tabela, const QString &col, const QString &tipo, const QString &anterior,
                              const QString &preencher, const QString &nota)
{
    const QString nome = tabela + QLatin1Char('.') + col;
    return {coluna(tabela, col, tipo),
            umaVez(QStringLiteral("coluna %1 preenchida").arg(nome), nome, [=](ConexaoBanco &c) {
                const QString pendente = QStringLiteral("TMP_%1_%2").arg(tabela, col);
                if (temGerador(c, pendente))
                    c.executar(QStringLiteral("DROP GENERATOR %1").arg(pendente));
                const qint64 antes = numeroDoDominio(c, tabela, anterior);
                if (antes >= 0 && numeroDoDominio(c, tabela, col) == antes + 1)
                    return QStringLiteral("nada a preencher: a tabela foi criada com a coluna");
                const int n = c.executar(preencher);
                return n > 0 ? nota.arg(n) : QString();
            })};
}

// The columns that keep the login of whoever did what a row records.
const QList<QPair<QString, QString>> kColunasDeLogin = {
    {QStringLiteral("LOG"), QStringLiteral("USUARIO")},
    {QStringLiteral("ONLINE"), QStringLiteral("USUARIO")},
    {QStringLiteral("CHAT"), QStringLiteral("ID_USUARIO_ENVIO")},
    {QStringLiteral("CHAT"), QStringLiteral("ID_USUARIO_RECEB")},
    {QStringLiteral("LEMBRETE"), QStringLiteral("USUARIO")},
    {QStringLiteral("CLIENTE"), QStringLiteral("USUARIO")},
    {QStringLiteral("RESERVA"), QStringLiteral("USUARIO")},
    {QStringLiteral("WALK_IN"), QStringLiteral("USUARIO_ENTRADA")},
    {QStringLiteral("WALK_IN"), QStringLiteral("USUARIO")},
    {QStringLiteral("DESPESA_UH"), QStringLiteral("USUARIO")},
    {QStringLiteral("NOTA"), QStringLiteral("USUARIO")},
    {QStringLiteral("ENTREGA_FISCAL"), QStringLiteral("USUARIO")},
    {QStringLiteral("CAIXA"), QStringLiteral("USUARIO")},
    {QStringLiteral("RET_CAIXA"), QStringLiteral("USUARIO")},
    {QStringLiteral("ADIC_CAIXA"), QStringLiteral("USUARIO")},
    {QStringLiteral("DESPESA_AVULSA"), QStringLiteral("USUARIO")},
    {QStringLiteral("V_DESPESA_AVULSA"), QStringLiteral("USUARIO")},
    {QStringLiteral("ITEM_HISTORICO"), QStringLiteral("USUARIO")},
    {QStringLiteral("DAV_LIBERADO"), QStringLiteral("USUARIO")},
    {QStringLiteral("PONTO"), QStringLiteral("USUARIO")},
};

// The logins the users have and those the records carry, each in
// USUARIO_LOGIN. The records keep the login's text of whoever did them; a
// login they carry that no user has now was given once (to a user since
// renamed or whose row went) and is kept too, so that a new user never takes
// another's work. Whose it was is not known: it is kept under the
// installation's user (the lowest key), which the users' screen never
// renames. A text with lower-case letters is no login (logins are typed in
// upper case): the main window's label before the first login, "Usuário",
// under which a failed login is logged. Done when none is missing: the
// trigger keeps every login a user takes from then on, so a second run on a
// database in service gives nothing.
const QString kLoginsFaltando = QStringLiteral(
    "SELECT %3 FROM %1 R WHERE R.%2 IS NOT NULL AND TRIM(R.%2) <> '' AND R.%2 = UPPER(R.%2) "
    "AND EXISTS (SELECT 1 FROM USUARIO) AND NOT EXISTS (SELECT 1 FROM USUARIO_LOGIN L WHERE L.LOGIN = R.%2)");

QList<QPair<QString, QString>> colunasDeLogin(ConexaoBanco &c)
{
    QList<QPair<QString, QString>> r = {{QStringLiteral("USUARIO"), QStringLiteral("LOGIN")}};
    for (const auto &[tabela, coluna] : kColunasDeLogin)
        if (temColuna(c, tabela, coluna))
            r.append({tabela, coluna});
    return r;
}

// Whether a user has the login or a record carries it.
bool loginUsado(ConexaoBanco &c, const QString &login)
{
    for (const auto &[tabela, coluna] : colunasDeLogin(c))
        if (existe(c, QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = ?").arg(tabela, coluna), {login}))
            return true;
    return temTabela(c, QStringLiteral("USUARIO_LOGIN"))
        && existe(c, QStringLiteral("SELECT 1 FROM USUARIO_LOGIN WHERE LOGIN = ?"), {login});
}

// Users that share a login (an earlier version gave one twice) are told
// apart: the login stays with the user that is not deleted, the lowest key
// first; each other one gets it followed by ".2", ".3"... (cut to the
// column's ten characters), the first that no user has and no record
// carries, and keeps its key, password, rights and every row bound to its
// key. The records keep the text they have: whose each one was is not known,
// and they stay with the user that keeps the login. Each rename is logged as
// the users' screen logs one; the note names them all, for the report.
QString loginsDistintos(ConexaoBanco &c)
{
    QStringList trocas;
    c.emTransacao([&] {
        const QList<Linha> usuarios = c.lerTodas(QStringLiteral(
            "SELECT U.ID_USUARIO, U.LOGIN FROM USUARIO U WHERE U.LOGIN IN (SELECT LOGIN FROM USUARIO "
            "GROUP BY LOGIN HAVING COUNT(*) > 1) ORDER BY U.LOGIN, IIF(EXISTS (SELECT 1 FROM ANULACAO A "
            "WHERE A.ID_USUARIO = U.ID_USUARIO), 1, 0), U.ID_USUARIO"));
        QString anterior;
        for (const Linha &u : usuarios) {
            const QString login = u.texto(QStringLiteral("LOGIN")).trimmed();
            if (login != anterior) { // the first of its login keeps it
                anterior = login;
                continue;
            }
            QString novo;
            for (int n = 2; novo.isEmpty() || loginUsado(c, novo); ++n) {
                const QString sufixo = QStringLiteral(".%1").arg(n);
                novo = login.left(10 - sufixo.size()) + sufixo;
            }
            const qint64 id = u.inteiro(QStringLiteral("ID_USUARIO"));
            c.executar(QStringLiteral("UPDATE USUARIO SET LOGIN = ? WHERE ID_USUARIO = ?"), {novo, id});
            NovoRegistrarLog(c, QStringLiteral("Atualizou Usuário -> %1 (Login Anterior: %2)").arg(novo, login),
                             QStringLiteral("Login repetido de outro usuário, trocado na atualização do banco de "
                                            "dados: o usuário %1 entra agora como %2.")
                                 .arg(id)
                                 .arg(novo),
                             QString());
            trocas << QStringLiteral("%1 -> %2 (usuário %3)").arg(login, novo).arg(id);
        }
    });
    if (trocas.isEmpty())
        return {};
    return QStringLiteral("login(s) repetido(s) trocado(s), cada usuário entra agora com o novo: ")
        + trocas.join(QStringLiteral("; "));
}

Passo loginsGuardados()
{
    return {QStringLiteral("logins dos usuários e dos registros em USUARIO_LOGIN"),
            [](ConexaoBanco &c) {
                if (!temTabela(c, QStringLiteral("USUARIO_LOGIN")))
                    return false;
                for (const auto &[tabela, coluna] : colunasDeLogin(c))
                    if (existe(c, kLoginsFaltando.arg(tabela, coluna, QStringLiteral("FIRST 1 1")), {}))
                        return false;
                return true;
            },
            [](ConexaoBanco &c) {
                int n = 0;
                c.emTransacao([&] {
                    // A user's own login is theirs (the lowest key of those
                    // that share it: the unique step made them differ).
                    n = c.executar(QStringLiteral(
                        "INSERT INTO USUARIO_LOGIN (LOGIN, ID_USUARIO) SELECT U.LOGIN, MIN(U.ID_USUARIO) "
                        "FROM USUARIO U WHERE U.LOGIN IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                        "USUARIO_LOGIN L WHERE L.LOGIN = U.LOGIN) GROUP BY U.LOGIN"));
                    for (const auto &[tabela, coluna] : colunasDeLogin(c))
                        n += c.executar(QStringLiteral("INSERT INTO USUARIO_LOGIN (LOGIN, ID_USUARIO) ")
                                        + kLoginsFaltando.arg(tabela, coluna,
                                                              QStringLiteral("DISTINCT R.%1, (SELECT MIN(ID_USUARIO) "
                                                                             "FROM USUARIO)")
                                                                  .arg(coluna)));
                });
                return QStringLiteral("%1 login(s)").arg(n);
            },
            {},
            {},
            true};
}

// The changes to the definition since the first version, oldest first.
const QList<Passo> &passos()
{
    static const QList<Passo> lista = [] {
        QList<Passo> p;
        // Products and points of sale: one per name, one product per bar code.
        p << unico({QStringLiteral("descrição única dos produtos e serviços"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("ID_P_S"),
                    QStringLiteral("CREATE UNIQUE INDEX UQ_PRODUTOS_SERVICOS_DESCRICAO ON PRODUTOS_SERVICOS (DESCRICAO)"),
                    QStringLiteral("IX_PRODUTOS_SERVICOS_DESCRICAO")});
        p << unico({QStringLiteral("código de barras único dos produtos"),
                    QStringLiteral("NULLIF(CODIGO_BARRAS, '')"),
                    QStringLiteral("ID_P_S"),
                    QStringLiteral("CREATE UNIQUE INDEX UQ_PRODUTOS_SERVICOS_COD_BARRAS ON PRODUTOS_SERVICOS "
                                   "COMPUTED BY (NULLIF(CODIGO_BARRAS, ''))")});
        p << unico({QStringLiteral("descrição única dos pontos de venda"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("ID_PDV"),
                    QStringLiteral("CREATE UNIQUE INDEX UQ_PDV_DESCRICAO ON PDV (DESCRICAO)"),
                    QStringLiteral("IX_PDV_DESCRICAO")});
        // Room types and characteristics: one per name; the standard
        // contents get keys of their own.
        p << unico({QStringLiteral("descrição única dos tipos de UH"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("ID_TIPO_UH"),
                    QStringLiteral("ALTER TABLE TIPO_UH ADD CONSTRAINT UQ_TIPO_UH_DESCRICAO UNIQUE (DESCRICAO)")});
        p << unico({QStringLiteral("descrição única das características de UH"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("ID_CARAC_UH"),
                    QStringLiteral("ALTER TABLE CARAC_UH ADD CONSTRAINT UQ_CARAC_UH_DESCRICAO UNIQUE (DESCRICAO)")});
        p << chave(QStringLiteral("PADRAO_ITEM"), QStringLiteral("ID_PADRAO_ITEM"));
        p << chave(QStringLiteral("PADRAO_PS"), QStringLiteral("ID_PADRAO_PS"));
        p << chave(QStringLiteral("PADRAO_UH"), QStringLiteral("ID_PADRAO_UH"));
        p << chave(QStringLiteral("PADRAO_PS_UH"), QStringLiteral("ID_PADRAO_PS_UH"));
        // One login per user (users that shared one are told apart); one
        // row per posted day (a repeated day carries nothing the first does
        // not: the repeats go).
        p << unico({QStringLiteral("login único dos usuários"),
                    QStringLiteral("LOGIN"),
                    QStringLiteral("ID_USUARIO"),
                    QStringLiteral("ALTER TABLE USUARIO ADD CONSTRAINT UNQ_USUARIO_LOGIN UNIQUE (LOGIN)"),
                    {},
                    loginsDistintos});
        p << unico({QStringLiteral("um registro por dia de lançamento das diárias"),
                    QStringLiteral("DATA"),
                    QStringLiteral("ID_ATUALIZACAO"),
                    QStringLiteral("ALTER TABLE ATUALIZACAO ADD CONSTRAINT UNQ_ATUALIZACAO_DATA UNIQUE (DATA)"),
                    QStringLiteral("IDX_ATUALIZACAO_DATA"), [](ConexaoBanco &c) {
                        int n = 0;
                        c.emTransacao([&] {
                            n = c.executar(QStringLiteral(
                                "DELETE FROM ATUALIZACAO A WHERE EXISTS (SELECT 1 FROM ATUALIZACAO B "
                                "WHERE B.DATA = A.DATA AND B.ID_ATUALIZACAO < A.ID_ATUALIZACAO)"));
                        });
                        return n > 0 ? QStringLiteral("%1 dia(s) repetido(s) removido(s)").arg(n) : QString();
                    }});
        // One reservation per room and day.
        p << unico({QStringLiteral("uma reserva por UH e dia"),
                    QStringLiteral("CAST(ID_UH AS VARCHAR(12)) || ' em ' || "
                                   "LPAD(EXTRACT(DAY FROM DATA_ENTRADA), 2, '0') || '/' || "
                                   "LPAD(EXTRACT(MONTH FROM DATA_ENTRADA), 2, '0') || '/' || "
                                   "EXTRACT(YEAR FROM DATA_ENTRADA)"),
                    QStringLiteral("ID_RESERVA"),
                    QStringLiteral("CREATE UNIQUE INDEX IX_RESERVA_UH_UH_DATA ON RESERVA_UH (ID_UH, DATA_ENTRADA)")});
        p << indice(QStringLiteral("CREATE INDEX IDX_LOG_USUARIO ON LOG (USUARIO)"));
        p << indice(QStringLiteral("CREATE INDEX IDX_LOG_OPERACAO ON LOG (OPERACAO)"));
        // One customer per document.
        p << unico({QStringLiteral("documento único dos clientes"),
                    kDocumentoCliente,
                    QStringLiteral("ID_CLIENTE"),
                    QStringLiteral("CREATE UNIQUE INDEX UX_CLIENTE_DOCUMENTO ON CLIENTE COMPUTED BY (%1)")
                        .arg(kDocumentoCliente)});
        // A consumption paid at once over several means.
        p << tabela(QStringLiteral("CREATE TABLE DESPESA_UH_PAG (ID_DESPESA_UH INTEGER NOT NULL, "
                                   "FORMA_PAG VARCHAR(30) NOT NULL, VALOR NUMERIC(15,2) DEFAULT 0 NOT NULL)"));
        p << indice(QStringLiteral("CREATE INDEX IDX_DESPESA_UH_PAG_DESPESA ON DESPESA_UH_PAG (ID_DESPESA_UH)"));
        p << coluna(QStringLiteral("NOTA"), QStringLiteral("DEPOSITO"), QStringLiteral("NUMERIC(15,2) DEFAULT 0 NOT NULL"));
        // The minibar standard without deleted products.
        p << Passo{QStringLiteral("visão VW_CONFERENCIA_PS sem os produtos excluídos"),
                   [](ConexaoBanco &c) {
                       return !mesmaFonte(textoVisao(c, QStringLiteral("VW_CONFERENCIA_PS")),
                                          kVisaoConferenciaPSAnterior);
                   },
                   [](ConexaoBanco &c) {
                       ddl(c, QStringLiteral("CREATE OR ALTER VIEW VW_CONFERENCIA_PS (ID_ITEM, QTD, ID_TIPO_UH, ID_UH) "
                                             "AS\n  ")
                                  + kVisaoConferenciaPS);
                       return QString();
                   }};
        // The fiscal hand-overs of the stays.
        p << tabela(QStringLiteral("CREATE TABLE ENTREGA_FISCAL (ID_ENTREGA_FISCAL INTEGER NOT NULL, "
                                   "ID_ENTRADA INTEGER NOT NULL, DESTINO VARCHAR(4) NOT NULL, "
                                   "DOCUMENTO INTEGER NOT NULL, DATA DATE, HORA TIME, USUARIO VARCHAR(10), "
                                   "ESTACAO VARCHAR(100), SITUACAO CHAR(1), SERIE VARCHAR(20), ID_CUPOM INTEGER, "
                                   "CONSTRAINT PK_ENTREGA_FISCAL PRIMARY KEY (ID_ENTREGA_FISCAL), "
                                   "CONSTRAINT CK_ENTREGA_FISCAL_DESTINO CHECK (DESTINO IN ('PDV', 'NFCE', 'ECF')), "
                                   "CONSTRAINT CK_ENTREGA_FISCAL_SITUACAO CHECK (SITUACAO IS NULL OR SITUACAO IN "
                                   "('E', 'P', 'C', 'N')))"));
        p << gatilhoChave(QStringLiteral("ENTREGA_FISCAL"), QStringLiteral("ID_ENTREGA_FISCAL"));
        p << indice(QStringLiteral("CREATE INDEX IDX_ENTREGA_FISCAL_ENTRADA ON ENTREGA_FISCAL (ID_ENTRADA, DESTINO)"));
        // Indices of the large hotel.
        p << indice(QStringLiteral("CREATE INDEX IX_RESERVA_UH_PENDENTE ON RESERVA (ID_UH, CONFIRMADA, EXCLUIDO)"));
        p << indice(QStringLiteral("CREATE INDEX IX_RESERVA_UH_RESERVA_DATA ON RESERVA_UH (ID_RESERVA, DATA_ENTRADA)"));
        p << indice(QStringLiteral("CREATE INDEX IDX_WALK_IN_UH_ABERTA ON WALK_IN (ID_UH, BAIXA, EXCLUIDO)"));
        p << indice(QStringLiteral("CREATE INDEX IDX_HOSPEDE_ENTRADA_ID ON HOSPEDE (ID_ENTRADA, ID_HOSPEDE)"));
        p << indice(QStringLiteral("CREATE INDEX IDX_OCUPACAO_ENTRADA_ID ON OCUPACAO (ID_ENTRADA, ID_OCUPACAO)"));
        p << indice(QStringLiteral("CREATE INDEX IDX_DESPESA_UH_ENTRADA_ID ON DESPESA_UH (ID_ENTRADA, ID_DESPESA_UH)"));
        p << indice(QStringLiteral("CREATE DESCENDING INDEX IDX_DESPESA_AVULSA_DESC ON DESPESA_AVULSA "
                                   "(ID_DESPESA_AVULSA)"));
        p << indice(QStringLiteral("CREATE DESCENDING INDEX IDX_V_DESPESA_AVULSA_DESC ON V_DESPESA_AVULSA "
                                   "(ID_V_DESPESA_AVULSA)"));
        // The table account's hand-over to the point of sale.
        p << coluna(QStringLiteral("CHECK_IN"), QStringLiteral("DOCUMENTO_DAV"), QStringLiteral("INTEGER"));
        p << indice(QStringLiteral("CREATE INDEX IDX_WALK_IN_CLIENTE_SAIDA ON WALK_IN (ID_CLIENTE, DATA_SAIDA)"));
        p << indice(QStringLiteral("CREATE INDEX IDX_DESPESA_UH_ENTRADA_DIARIA ON DESPESA_UH (ID_ENTRADA, DIARIA)"));
        p << indice(QStringLiteral("CREATE DESCENDING INDEX IDX_WALK_IN_SAIDA_DESC ON WALK_IN "
                                   "(DATA_SAIDA, DATA_ENTRADA, ID_WALK_IN)"));
        p << indice(QStringLiteral("CREATE DESCENDING INDEX IX_NF_SAIDA_DESC ON NF (DATA_SAIDA, DATA_ENTRADA, ID_NF)"));
        // Coupons of the fiscal routines; the workstation, the state, the
        // printer and the coupon of each hand-over.
        p << regra(QStringLiteral("ENTREGA_FISCAL"), QStringLiteral("CK_ENTREGA_FISCAL_DESTINO"),
                   QStringLiteral("CHECK (DESTINO IN ('PDV', 'NFCE', 'ECF'))"),
                   {QStringLiteral("CHECK (DESTINO IN ('PDV', 'NFCE'))")});
        p << coluna(QStringLiteral("CHECK_IN"), QStringLiteral("ID_MESA"), QStringLiteral("INTEGER"));
        p << coluna(QStringLiteral("CHECK_IN"), QStringLiteral("ESTACAO_DAV"), QStringLiteral("VARCHAR(100)"));
        p << coluna(QStringLiteral("ENTREGA_FISCAL"), QStringLiteral("ESTACAO"), QStringLiteral("VARCHAR(100)"));
        p << coluna(QStringLiteral("ENTREGA_FISCAL"), QStringLiteral("SITUACAO"), QStringLiteral("CHAR(1)"));
        p << coluna(QStringLiteral("ENTREGA_FISCAL"), QStringLiteral("SERIE"), QStringLiteral("VARCHAR(20)"));
        p << coluna(QStringLiteral("ENTREGA_FISCAL"), QStringLiteral("ID_CUPOM"), QStringLiteral("INTEGER"));
        p << regra(QStringLiteral("ENTREGA_FISCAL"), QStringLiteral("CK_ENTREGA_FISCAL_SITUACAO"),
                   QStringLiteral("CHECK (SITUACAO IS NULL OR SITUACAO IN ('E', 'P', 'C', 'N'))"),
                   {QStringLiteral("CHECK (SITUACAO IS NULL OR SITUACAO IN ('E', 'P', 'C'))")});
        p << indice(QStringLiteral("CREATE INDEX IDX_ENTREGA_FISCAL_SERIE ON ENTREGA_FISCAL (SERIE, DOCUMENTO)"));
        p << indice(QStringLiteral("CREATE INDEX IDX_ENTREGA_FISCAL_CUPOM ON ENTREGA_FISCAL (ID_CUPOM)"));
        p << coluna(QStringLiteral("CHECK_IN"), QStringLiteral("PDV_DAV"), QStringLiteral("VARCHAR(64)"));
        // The claim's machine; the claims released by a user, for the
        // machine whose point of sale may still hold their document.
        p << coluna(QStringLiteral("CHECK_IN"), QStringLiteral("MAQUINA_DAV"), QStringLiteral("VARCHAR(64)"));
        p << coluna(QStringLiteral("CHECK_IN"), QStringLiteral("COMPUTADOR_DAV"), QStringLiteral("VARCHAR(100)"));
        p << tabela(QStringLiteral("CREATE TABLE DAV_LIBERADO (ID_DAV_LIBERADO INTEGER NOT NULL, "
                                   "ID_CHECK_IN INTEGER NOT NULL, ID_MESA INTEGER, CARTAO CHAR(1) DEFAULT 'N' NOT NULL, "
                                   "DOCUMENTO INTEGER NOT NULL, ESTACAO VARCHAR(100), PDV VARCHAR(64), DATA DATE, "
                                   "HORA TIME, USUARIO VARCHAR(10), LIBERADO_EM VARCHAR(100), "
                                   "RESOLVIDO CHAR(1) DEFAULT 'N' NOT NULL, "
                                   "CONSTRAINT PK_DAV_LIBERADO PRIMARY KEY (ID_DAV_LIBERADO))"));
        p << indice(QStringLiteral("CREATE INDEX IX_DAV_LIBERADO_PDV ON DAV_LIBERADO (RESOLVIDO, PDV)"));
        p << gatilhoChave(QStringLiteral("DAV_LIBERADO"), QStringLiteral("ID_DAV_LIBERADO"));
        // Every login a user has had: never given to another user.
        p << tabela(QStringLiteral("CREATE TABLE USUARIO_LOGIN (LOGIN VARCHAR(10) NOT NULL, ID_USUARIO INTEGER NOT NULL, "
                                   "CONSTRAINT PK_USUARIO_LOGIN PRIMARY KEY (LOGIN), "
                                   "CONSTRAINT FK_USUARIO_LOGIN_USUARIO FOREIGN KEY (ID_USUARIO) "
                                   "REFERENCES USUARIO (ID_USUARIO))"));
        p << Passo{QStringLiteral("gatilho USUARIO_AIU_LOGIN"),
                   [](ConexaoBanco &c) { return temGatilho(c, QStringLiteral("USUARIO_AIU_LOGIN")); },
                   [](ConexaoBanco &c) {
                       ddl(c, QStringLiteral(
                                  "CREATE TRIGGER USUARIO_AIU_LOGIN FOR USUARIO ACTIVE AFTER INSERT OR UPDATE POSITION 0 "
                                  "AS BEGIN IF (INSERTING OR NEW.LOGIN IS DISTINCT FROM OLD.LOGIN) THEN "
                                  "UPDATE OR INSERT INTO USUARIO_LOGIN (LOGIN, ID_USUARIO) VALUES (NEW.LOGIN, "
                                  "NEW.ID_USUARIO) MATCHING (LOGIN, ID_USUARIO); END"));
                       return QString();
                   }};
        p << loginsGuardados();
        // The time clock's rows of an employee by expected day.
        p << indice(QStringLiteral("CREATE INDEX IDX_PONTO_FUNC_DEFINIDA ON PONTO (ID_FUNCIONARIO, DATA_DEFINIDA)"));
        // The fills that run once per database are recorded here.
        p << tabela(QStringLiteral("CREATE TABLE PASSO_APLICADO (PASSO VARCHAR(60) NOT NULL, "
                                   "CONSTRAINT PK_PASSO_APLICADO PRIMARY KEY (PASSO))"));
        // OCUPACAO.INCLUIDA: a night the desk's correction added, charged at
        // the check-out whatever its date. The earlier versions charged every
        // night a stay held, and one dated on or after the departure's day
        // may have been added by hand: the nights the open stays hold are
        // marked as included, so that they stay charged.
        p << colunaPreenchida(
            QStringLiteral("OCUPACAO"), QStringLiteral("INCLUIDA"), QStringLiteral("CHAR(1)"), QStringLiteral("ADICIONAL"),
            QStringLiteral("UPDATE OCUPACAO O SET INCLUIDA = 'S' WHERE O.INCLUIDA IS NULL AND EXISTS (SELECT 1 FROM "
                           "WALK_IN W WHERE W.ID_WALK_IN = O.ID_ENTRADA AND W.BAIXA = 'N' AND W.EXCLUIDO = 'N')"),
            QStringLiteral("%1 diária(s) de entradas abertas mantida(s)"));
        // Ended accounts conclude their lines outside the kitchen queue.
        p << Passo{QStringLiteral("consumos de contas encerradas concluídos fora da fila de pedidos"),
                   [](ConexaoBanco &c) {
                       return c.valor(QStringLiteral("SELECT COUNT(*) ") + kConsumosAbertos).toLongLong() == 0;
                   },
                   [](ConexaoBanco &c) {
                       int n = 0;
                       c.emTransacao([&] {
                           n = c.executar(QStringLiteral("UPDATE CONSUMO SET CONCLUIDO = 'S' WHERE ID_CONSUMO IN "
                                                         "(SELECT C.ID_CONSUMO ")
                                          + kConsumosAbertos + QLatin1Char(')'));
                       });
                       return QStringLiteral("%1 linha(s)").arg(n);
                   },
                   {},
                   {},
                   true};
        // The folder of a claim's point of sale; the host name of a release.
        p << coluna(QStringLiteral("CHECK_IN"), QStringLiteral("PASTA_PDV_DAV"), QStringLiteral("VARCHAR(500)"));
        p << coluna(QStringLiteral("DAV_LIBERADO"), QStringLiteral("LIBERADO_NO_COMPUTADOR"), QStringLiteral("VARCHAR(100)"));
        // WALK_IN.ULTIMO_LANCAMENTO: the day of the last nightly posting that
        // reached a stay. The earlier versions took every day before the last
        // posted day as reached by the postings for every open stay: the
        // open stays are marked as reached by it, so that a night the desk
        // deleted on a day posted does not come back.
        p << colunaPreenchida(
            QStringLiteral("WALK_IN"), QStringLiteral("ULTIMO_LANCAMENTO"), QStringLiteral("DATE"),
            QStringLiteral("FUNCIONARIO_LIMPEZA"),
            QStringLiteral("UPDATE WALK_IN SET ULTIMO_LANCAMENTO = (SELECT MAX(DATA) FROM ATUALIZACAO) WHERE BAIXA = "
                           "'N' AND EXCLUIDO = 'N' AND ULTIMO_LANCAMENTO IS NULL AND EXISTS (SELECT 1 FROM ATUALIZACAO)"),
            QStringLiteral("%1 entrada(s) aberta(s) com as diárias lançadas até o último lançamento"));
        // PONTO.DATA_PREVISTA: the day of a time-clock row's expected
        // moment, written with the expected row. The earlier versions found
        // it for every row they judged: the next day for an exit expected
        // earlier in the day than the entry written just before it for the
        // same employee and day (its turn's entry), the day of the row
        // otherwise. The rows there get it by that rule, the entry looked up
        // by employee and day alone, not through the range of keys before
        // the exit.
        p << colunaPreenchida(
            QStringLiteral("PONTO"), QStringLiteral("DATA_PREVISTA"), QStringLiteral("DATE"), QStringLiteral("OK"),
            QStringLiteral("UPDATE PONTO P SET DATA_PREVISTA = P.DATA_DEFINIDA + IIF(P.TIPO = 'S' AND P.HORA_DEFINIDA "
                           "< (SELECT FIRST 1 E.HORA_DEFINIDA FROM PONTO E WHERE E.ID_FUNCIONARIO = P.ID_FUNCIONARIO "
                           "AND E.DATA_DEFINIDA = P.DATA_DEFINIDA AND E.TIPO = 'E' AND E.ID_PONTO + 0 < P.ID_PONTO "
                           "ORDER BY E.ID_PONTO + 0 DESC), 1, 0) WHERE P.DATA_DEFINIDA IS NOT NULL"),
            QStringLiteral("%1 marcação(ões) de ponto com o seu dia previsto"));
        // The folder of the point of sale where a claim was released.
        p << coluna(QStringLiteral("DAV_LIBERADO"), QStringLiteral("LIBERADO_NA_PASTA"), QStringLiteral("VARCHAR(500)"));
        // PONTO.LIVRE: a punch made in free mode, which expected entries
        // never judge. The earlier versions kept nothing that tells: a free
        // punch is a row without an expected day (the version that wrote
        // it), or one expected at 00:00:00 that is not written beside the
        // other row of its turn (the daily preparation writes a turn's entry
        // and exit one after the other: 00:00-08:00, 16:00-00:00); never a
        // row closed as missed. Done once per database: a database made with
        // the column has nothing to fill, and its expected rows keep
        // everything the rule reads.
        p << coluna(QStringLiteral("PONTO"), QStringLiteral("LIVRE"), QStringLiteral("CHAR(1)"));
        p << umaVez(QStringLiteral("coluna PONTO.LIVRE preenchida"), QStringLiteral("PONTO.LIVRE"), [](ConexaoBanco &c) {
            const int n = c.executar(QStringLiteral(
                "UPDATE PONTO P SET LIVRE = 'S' WHERE P.LIVRE IS NULL AND P.MARCACAO_AUTO IS DISTINCT FROM 'S' AND "
                "(P.DATA_PREVISTA IS NULL OR (P.HORA_DEFINIDA = '00:00:00' AND NOT EXISTS (SELECT 1 FROM PONTO N "
                "WHERE N.ID_PONTO = P.ID_PONTO + IIF(P.TIPO = 'E', 1, -1) AND N.ID_FUNCIONARIO = P.ID_FUNCIONARIO "
                "AND N.DATA_DEFINIDA = P.DATA_DEFINIDA AND N.TIPO IS DISTINCT FROM P.TIPO AND N.HORA_DEFINIDA <> "
                "'00:00:00')))"));
            return n > 0 ? QStringLiteral("%1 marcação(ões) de ponto feitas na marcação livre").arg(n) : QString();
        });
        return p;
    }();
    return lista;
}

} // namespace

const QStringList &tabelas()
{
    static const QStringList t = {
        "PARAMETROS",  "USUARIO",       "LOG",           "ONLINE",           "ATUALIZACAO",       "ANULACAO",
        "CHAT",        "LEMBRETE",      "CLIENTE",       "EMAIL",            "TIPO_UH",           "UH",
        "CARAC_UH",    "CARAC_TIPO_UH", "AUX_ALTERACAO", "PADRAO_ITEM",      "PADRAO_PS",         "PADRAO_UH",
        "PADRAO_PS_UH", "RESERVA",      "RESERVA_UH",    "WALK_IN",          "HOSPEDE",           "VEICULO",
        "OCUPACAO",    "DESPESA_UH",    "DESPESA_UH_PAG", "ITEM_ENTRADA",    "PS_ENTRADA",        "NOTA",
        "ENTREGA_FISCAL", "CAIXA",      "VENDA",         "RET_CAIXA",        "ADIC_CAIXA",        "DESPESA_AVULSA",
        "V_DESPESA_AVULSA", "V_I_DESPESA_AVULSA", "CHEQUE", "PDV",          "PRODUTOS_SERVICOS", "ITEM",
        "ITEM_HISTORICO", "FORNECEDOR", "NF",            "GRUPO_PRODUTO",    "PRODUTO",           "MESA",
        "CHECK_IN",    "CONSUMO",       "FUNCIONARIO",   "PONTO",            "ESCALA",            "ESCALA_DET",
        "FUNCIONARIO_PAGAMENTO", "DIGITO9", "CST",       "TIPI",             "TAB_CEST",
        "DAV_LIBERADO", "USUARIO_LOGIN", "PASSO_APLICADO",
    };
    return t;
}

namespace {

// What the database is, without the steps it lacks: the tables of the
// definition it has (in one reading of the catalogue) and its settings row.
Diagnostico identificar(ConexaoBanco &c)
{
    Diagnostico d;
    QSet<QString> existentes;
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT RDB$RELATION_NAME AS T FROM RDB$RELATIONS "
                                                    "WHERE RDB$VIEW_BLR IS NULL")))
        existentes.insert(l.texto(QStringLiteral("T")).trimmed());
    for (const QString &t : tabelas())
        if (!existentes.contains(t))
            d.tabelasFaltando << t;
    // Only the tables the steps create may be missing.
    QStringList criadas;
    for (const Passo &passo : passos())
        if (!passo.tabelaCriada.isEmpty())
            criadas << passo.tabelaCriada;
    for (const QString &t : d.tabelasFaltando)
        if (!criadas.contains(t))
            return d;
    if (!temColuna(c, QStringLiteral("PARAMETROS"), QStringLiteral("SCRIPT")))
        return d;
    const Linha p = c.ler(QStringLiteral("SELECT COUNT(*) AS N, MAX(SCRIPT) AS SCRIPT FROM PARAMETROS"));
    if (p.inteiro(QStringLiteral("N")) < 1)
        return d;
    d.doSistema = true;
    d.script = int(p.inteiro(QStringLiteral("SCRIPT")));
    return d;
}

} // namespace

Diagnostico diagnosticar(ConexaoBanco &c)
{
    Diagnostico d = identificar(c);
    if (d.doSistema)
        for (const Passo &passo : passos())
            if (!passo.presente(c))
                d.pendentes << passo.descricao;
    return d;
}

namespace {

void recusarSeNaoAtualizavel(const Diagnostico &d)
{
    using M = ErroAtualizacao::Motivo;
    if (!d.doSistema) {
        // A few names in the text, all of them in the detail.
        constexpr int kNomes = 5;
        const QStringList &f = d.tabelasFaltando;
        QString texto = QStringLiteral("O banco de dados não é deste sistema: ");
        if (f.size() == tabelas().size())
            texto += QStringLiteral("ele não tem nenhuma das tabelas do sistema.");
        else if (f.size() > kNomes)
            texto += QStringLiteral("faltam %1 das %2 tabelas do sistema (%3 e outras).")
                         .arg(f.size())
                         .arg(tabelas().size())
                         .arg(f.mid(0, kNomes).join(QStringLiteral(", ")));
        else if (!f.isEmpty())
            texto += QStringLiteral("faltam as tabelas %1.").arg(f.join(QStringLiteral(", ")));
        else
            texto += QStringLiteral("ele não tem o registro de parâmetros.");
        throw ErroAtualizacao(M::NaoEhDoSistema, texto,
                              f.isEmpty() ? QString()
                                          : QStringLiteral("Tabelas que faltam: ") + f.join(QStringLiteral(", ")));
    }
    if (d.script < kScript)
        throw ErroAtualizacao(M::VersaoAnterior,
                              QStringLiteral("O banco de dados é de uma versão anterior (Script %1) que este programa "
                                             "não atualiza: ele trabalha com o Script %2.")
                                  .arg(d.script)
                                  .arg(kScript));
    if (d.script > kScript)
        throw ErroAtualizacao(M::VersaoPosterior,
                              QStringLiteral("O banco de dados é de uma versão mais nova (Script %1) que a deste "
                                             "programa, que trabalha com o Script %2: atualize o programa antes de "
                                             "usá-lo.")
                                  .arg(d.script)
                                  .arg(kScript));
}

} // namespace

namespace {

void recusarSeSomenteLeitura(ConexaoBanco &c)
{
    if (somenteLeitura(c))
        throw ErroAtualizacao(ErroAtualizacao::Motivo::SomenteLeitura,
                              QStringLiteral("O banco de dados está em modo somente leitura, e o programa grava no seu "
                                             "banco de dados. Com o programa fechado em todas as estações, torne-o "
                                             "gravável com: gfix -mode read_write %1")
                                  .arg(c.caminho()));
}

// Whatever would stop one of the `faltam` steps, found before the first is
// applied: an upgrade that cannot finish changes nothing.
void recusarSeImpedida(ConexaoBanco &c, const QList<const Passo *> &faltam)
{
    QStringList impedimentos;
    // A change of the definition waits for, or fails on, a table another
    // connection uses.
    const QList<Linha> outras = c.lerTodas(QStringLiteral(
        "SELECT TRIM(COALESCE(MON$REMOTE_ADDRESS, '')) || ' ' || TRIM(COALESCE(MON$REMOTE_PROCESS, '')) AS QUEM "
        "FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
    if (!outras.isEmpty()) {
        QStringList quem;
        for (const Linha &l : outras)
            if (const QString q = l.texto(QStringLiteral("QUEM")).trimmed(); !q.isEmpty())
                quem << q;
        impedimentos << QStringLiteral("O banco de dados está aberto em %1 outra(s) conexão(ões)%2: feche o programa "
                                       "em todas as estações e repita a atualização.")
                            .arg(outras.size())
                            .arg(quem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(quem.join(QStringLiteral(", "))));
    }
    bool repetidos = false;
    for (const Passo *p : faltam) {
        if (!p->impede)
            continue;
        if (const QString t = p->impede(c); !t.isEmpty()) {
            impedimentos << t;
            repetidos = true;
        }
    }
    if (impedimentos.isEmpty())
        return;
    QString texto = QStringLiteral("A atualização não pode ser feita:\n- ") + impedimentos.join(QStringLiteral("\n- "));
    if (repetidos)
        texto += QStringLiteral("\nO banco continua como a versão anterior do programa o deixou, e ela o abre: altere "
                                "os valores repetidos nela (ou com o isql-fb, pelas chaves acima) e repita a "
                                "atualização.");
    throw ErroAtualizacao(ErroAtualizacao::Motivo::Impedida, texto);
}

} // namespace

QStringList atualizar(ConexaoBanco &c, const Saida &saida)
{
    // What the database is decides whether it may be upgraded; the steps it
    // lacks are found one by one.
    recusarSeNaoAtualizavel(identificar(c));
    recusarSeSomenteLeitura(c);
    QList<const Passo *> faltam;
    for (const Passo &p : passos())
        if (!p.presente(c))
            faltam << &p;
    if (faltam.isEmpty())
        return {};
    recusarSeImpedida(c, faltam);
    QStringList aplicados;
    for (const Passo *passo : faltam) {
        const Passo &p = *passo;
        if (p.presente(c)) // made by a step before it
            continue;
        QString nota;
        try {
            soltarComandos(c);
            nota = p.aplicar(c);
        } catch (const ErroBanco &e) {
            throw ErroAtualizacao(ErroAtualizacao::Motivo::PassoFalhou,
                                  QStringLiteral("A atualização parou em: %1.\n%2").arg(p.descricao, textoParaUsuario(e)),
                                  detalheParaUsuario(e));
        } catch (const ErroSistema &e) {
            throw ErroAtualizacao(ErroAtualizacao::Motivo::PassoFalhou,
                                  QStringLiteral("A atualização parou em: %1.\n%2").arg(p.descricao, e.texto()));
        }
        if (!p.presente(c))
            throw ErroAtualizacao(ErroAtualizacao::Motivo::PassoFalhou,
                                  QStringLiteral("A atualização parou em: %1 (não ficou como a definição pede).")
                                      .arg(p.descricao));
        const QString linha = nota.isEmpty() ? p.descricao : QStringLiteral("%1: %2").arg(p.descricao, nota);
        aplicados << linha;
        if (saida)
            saida(QStringLiteral("Aplicado: ") + linha);
    }
    return aplicados;
}

void verificarAtual(ConexaoBanco &c)
{
    const Diagnostico d = diagnosticar(c);
    recusarSeNaoAtualizavel(d);
    if (!d.tabelasFaltando.isEmpty())
        throw ErroAtualizacao(ErroAtualizacao::Motivo::PassoFalhou,
                              QStringLiteral("O banco de dados não tem as tabelas %1.")
                                  .arg(d.tabelasFaltando.join(QStringLiteral(", "))));
    if (!d.pendentes.isEmpty())
        throw ErroAtualizacao(ErroAtualizacao::Motivo::PassoFalhou,
                              QStringLiteral("O banco de dados é de uma versão anterior deste sistema; falta: %1.")
                                  .arg(d.pendentes.join(QStringLiteral("; "))));
}

bool somenteLeitura(ConexaoBanco &c)
{
    return c.valor(QStringLiteral("SELECT MON$READ_ONLY FROM MON$DATABASE")).toInt() == 1;
}

QStringList pendentesNoCatalogo(ConexaoBanco &c)
{
    const Diagnostico d = identificar(c);
    if (!d.doSistema || d.script != kScript)
        return {};
    QStringList r;
    for (const Passo &p : passos())
        if (!p.lidoNasLinhas && !p.presente(c))
            r << p.descricao;
    return r;
}

int scriptDoBanco(ConexaoBanco &c)
{
    if (!temColuna(c, QStringLiteral("PARAMETROS"), QStringLiteral("SCRIPT")))
        return 0;
    return int(c.ler(QStringLiteral("SELECT MAX(SCRIPT) AS SCRIPT FROM PARAMETROS")).inteiro(QStringLiteral("SCRIPT")));
}

void verificarDefinicao(ConexaoBanco &c)
{
    const DefinicaoBanco::Diferencas d = DefinicaoBanco::comparar(DefinicaoBanco::desteSistema(), DefinicaoBanco::ler(c));
    if (d.vazia())
        return;
    throw ErroAtualizacao(ErroAtualizacao::Motivo::DefinicaoDiferente,
                          QStringLiteral("O banco de dados não tem a definição desta versão do sistema: %1.")
                              .arg(d.resumo()),
                          QStringLiteral("Diferenças da definição desta versão do sistema:\n") + d.texto());
}

int executarFerramenta(const QString &banco, const Saida &saida, const Saida &erro)
{
    auto falhar = [&](const QString &texto, const QString &detalhe) {
        erro(texto);
        if (!detalhe.isEmpty())
            erro(QStringLiteral("Detalhes: ") + detalhe);
        return 1;
    };
    ConexaoBanco c(QStringLiteral("AtualizacaoBanco"), banco);
    try {
        c.conectar();
    } catch (const ErroBanco &e) {
        return falhar(QStringLiteral("Não foi possível abrir o banco %1: %2").arg(banco, textoParaUsuario(e)),
                      detalheParaUsuario(e));
    }
    saida(QStringLiteral("Banco: %1").arg(banco));
    QStringList aplicados;
    try {
        aplicados = atualizar(c, saida);
        // The steps done, the database must be the whole definition.
        verificarDefinicao(c);
        if (aplicados.isEmpty())
            saida(QStringLiteral("O banco já estava atualizado; nada foi alterado."));
        else
            saida(QStringLiteral("Banco atualizado: %1 alteração(ões) aplicada(s).").arg(aplicados.size()));
    } catch (const ErroAtualizacao &e) {
        c.desconectar();
        QString texto = e.texto();
        using M = ErroAtualizacao::Motivo;
        if (e.motivo() == M::PassoFalhou)
            texto += QStringLiteral("\nA atualização não terminou: o que foi aplicado antes continua aplicado, e o "
                                    "programa não abre este banco até ela terminar. Corrija o motivo e rode de novo, "
                                    "com o programa fechado nas estações.");
        else if (e.motivo() == M::DefinicaoDiferente)
            texto += (aplicados.isEmpty() ? QStringLiteral("\nNada foi alterado.")
                                          : QStringLiteral("\nAs %1 alteração(ões) aplicada(s) continuam aplicadas.")
                                                .arg(aplicados.size()))
                + QStringLiteral(" Esta atualização não cria o que falta nem remove o que sobra: use um backup "
                                 "íntegro deste banco ou procure o suporte.");
        else
            texto += QStringLiteral("\nNada foi alterado.");
        return falhar(texto, e.detalhe());
    } catch (const ErroBanco &e) {
        c.desconectar();
        return falhar(textoParaUsuario(e), detalheParaUsuario(e));
    } catch (const ErroSistema &e) {
        c.desconectar();
        return falhar(e.texto(), {});
    }
    c.desconectar();
    return 0;
}

} // namespace AtualizacaoBanco
