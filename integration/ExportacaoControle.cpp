/*
 * Copies users, products and customers from the hotel database (banco) into the control program's
 * database (controle), inserting a row when its key is absent and updating it when found. exportar
 * reads the users, takes hold of controle, then reads products and customers. It runs the three
 * copies in one transaction on controle, with one gauge phase per table. After that transaction it
 * calls geradorNoMaior for the user and product tables. Each row's ErroBanco goes to
 * Integracao::linhaRecusada. executar runs exportar on the application's two connections with
 * today's date and the session login.
 */
#include "integration/ExportacaoControle.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "base/Relogio.h"
#include "base/Rotinas.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"

#include <QHash>
#include <optional>

namespace ExportacaoControle {

using Integracao::AndamentoEmCurso;

// Zero-pads the id to at least four digits, so 7 gives "0007" while 12345 stays "12345". The
// result is the COD_CLIENTE key that clientes looks up and writes.
QString codigoCliente(qint64 idCliente) { return QStringLiteral("%1").arg(idCliente, 4, 10, QLatin1Char('0')); }

// The upper-cased city is used only for the IBGE code lookup and its cache key; the CIDADE column
// itself still receives the raw text.
QString municipio(const QString &cidade) { return cidade.toUpper(); }

namespace {

const QString kNomeBanco = QStringLiteral("Zentro Controle");

// Upserts each user by ID_USUARIO, with a SELECT choosing between INSERT and UPDATE. The count and
// gauge move on for every row, including one whose write was passed to linhaRecusada, so
// r.usuarios counts rows processed rather than rows written.
void usuarios(ConexaoBanco &controle, const QList<Linha> &lista, AndamentoEmCurso &gauge, Resultado &r)
{
    for (const Linha &u : lista) {
        const qint64 id = u.inteiro(QStringLiteral("ID_USUARIO"));
        const QString login = u.texto(QStringLiteral("LOGIN"));
        // Old and new users alike get the scrambled password.
        const QString senha = Crypt(QStringLiteral("C"), u.texto(QStringLiteral("SENHA")).trimmed());
        try {
            if (controle.ler(QStringLiteral("SELECT ID_USUARIO FROM USUARIO WHERE ID_USUARIO = ?"), {id}).vazia())
                controle.executar(QStringLiteral("INSERT INTO USUARIO (ID_USUARIO, LOGIN, SENHA) VALUES (?, ?, ?)"),
                                  {id, login, senha});
            else
                controle.executar(QStringLiteral("UPDATE USUARIO SET LOGIN = ?, SENHA = ? WHERE ID_USUARIO = ?"),
                                  {login, senha, id});
        } catch (const ErroBanco &e) {
            Integracao::linhaRecusada(QStringLiteral("o usuário %1 (%2)").arg(id).arg(login), e);
        }
        ++r.usuarios;
        gauge.avancar();
    }
}

// Upserts products, using the hotel's ID_P_S as ID_PRODUTO. An update rewrites the descriptive,
// price and tax fields. An insert also seeds both stock columns from ESTOQUE, writes a history
// row, adds the two link rows and writes one ESTOQUE row.
void produtos(ConexaoBanco &controle, const QList<Linha> &lista, const QDate &hoje, const QString &login,
              AndamentoEmCurso &gauge, Resultado &r)
{
    // These are text literals bound to the many flag and numeric columns of the INSERT below.
    const QString n = QStringLiteral("N"), zero = QStringLiteral("0");
    for (const Linha &p : lista) {
        const qint64 id = p.inteiro(QStringLiteral("ID_P_S"));
        const QString descricao = p.texto(QStringLiteral("DESCRICAO"));
        // This single price is written to VALOR_VENDA, VALOR_VAREJO, VALOR_VENDA_3 and
        // VALOR_VENDA_4 in both the update and the insert.
        const QVariant valor = p.dinheiro(QStringLiteral("VALOR")).paraBanco();
        const QVariant minimo = p.valor(QStringLiteral("MINIMO"));
        const qint64 estoque = p.inteiro(QStringLiteral("ESTOQUE"));
        // Only a DIARIA of exactly "S" yields "S"; empty, "s" or any other text becomes "N".
        const QString servico = p.texto(QStringLiteral("DIARIA")) == QLatin1String("S") ? QStringLiteral("S") : n;
        const QVariant sit = p.texto(QStringLiteral("SIT_TRIBUT")), barras = p.texto(QStringLiteral("CODIGO_BARRAS")),
                       cst = p.texto(QStringLiteral("CST")), ncm = p.texto(QStringLiteral("NCM")),
                       cest = p.texto(QStringLiteral("CEST")), excluido = p.texto(QStringLiteral("EXCLUIDO"));
        try {
            // The INSERT values are positional, so their order must match its column list one for
            // one when either list is edited.
            if (!controle.ler(QStringLiteral("SELECT ID_PRODUTO FROM PRODUTO WHERE ID_PRODUTO = ?"), {id}).vazia()) {
                // An existing product keeps its stock (SALDO, SALDOF) and gets no history.
                controle.executar(
                    QStringLiteral("UPDATE PRODUTO SET DESCRICAO = ?, VALOR_VENDA = ?, VALOR_VAREJO = ?, AVISAR = ?, "
                                   "SIT_TRIBUT = ?, CODIGO_BARRAS = ?, VALOR_VENDA_3 = ?, VALOR_VENDA_4 = ?, "
                                   "SERVICO = ?, CST = ?, NCMSH = ?, CEST = ?, EXCLUIDO = ? WHERE ID_PRODUTO = ?"),
                    {descricao, valor, valor, minimo, sit, barras, valor, valor, servico, cst, ncm, cest, excluido, id});
            } else {
                // The new row keeps the hotel's key, so a later run finds it
                // again, and its child rows name that key.
                controle.executar(
                    QStringLiteral(
                        "INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, SALDO, SALDOF, VALOR_VENDA, VALOR_VAREJO, CUSTO, "
                        "PAGAR_ROY, AVISAR, SIT_TRIBUT, DATA_CADASTRO, UN_MEDIDA, UNIDADES_CAIXA, MULT_DIV, "
                        "CODIGO_BARRAS, MACARRAO, ID_GRUPO_PRODUTO, ID_SUBGRUPO, ICMSCOMPRA, OUTROSENCARGOS, "
                        "MARGEMLUCRO, MARGEMPRAZO, MARGEMVENDA3, MARGEMVENDA4, VALOR_VENDA_3, VALOR_VENDA_4, PESOUNIT, "
                        "IPI, FRETE, FRETEPERC, ICMSST, SERVICO, CST, NCMSH, CEST, ISENTO_PIS_COFINS, "
                        "VALOR_SUBST_TRIBUT, DESCONTO, OUTROS_IMP, QTD_MIN_ATACADO, PREPARAR, PREPARAR_ACOMP, "
                        "EMBALAGEM, ATACADO, IMOBILIZADO, ORDEM_PEDIDOS, NAO_VENDER, OFERTA_QUIOSQUE, "
                        "BLOQUEIA_FRACIONADO, MOV_EST_SERVICO, EXCLUIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id,   descricao, estoque, estoque, valor, valor, zero, n,    minimo, sit,  hoje,
                     QStringLiteral("UN"), zero, QStringLiteral("X"), barras, n, zero, zero, zero, zero,
                     zero, zero, zero, zero, valor, valor, zero, zero, zero, zero, zero, servico, cst, ncm, cest, n,
                     zero, zero, zero, zero, n,    n,    n,    n,    n,    n,    n,    n,    n,    n,    excluido});
                // The history row records the product going from 0 to estoque, both for ESTOQUE
                // and for SALDO, under the caller's login and date.
                controle.executar(QStringLiteral("INSERT INTO HISTORICO_PRODUTO (ID_PRODUTO, OPERACAO, ESTOQUE_ANT, "
                                                 "ESTOQUE_POS, SALDO_ANT, SALDO_POS, USUARIO, DATA) "
                                                 "VALUES (?, ?, 0, ?, 0, ?, ?, ?)"),
                                  {id, QStringLiteral("CADASTRO DE PRODUTO"), estoque, estoque, login, hoje});
                // The product is linked to ID_COR 1 and ID_ESTOFADO 1, the same pair its ESTOQUE
                // row uses, so all of its stock sits under that one combination.
                controle.executar(QStringLiteral("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (1, ?)"), {id});
                controle.executar(QStringLiteral("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO) VALUES (1, ?)"),
                                  {id});
                controle.executar(QStringLiteral("INSERT INTO ESTOQUE (ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
                                                 "VALUES (?, 1, 1, ?, ?)"),
                                  {id, estoque, estoque});
            }
        } catch (const ErroBanco &e) {
            Integracao::linhaRecusada(QStringLiteral("o produto %1 (%2)").arg(id).arg(descricao), e);
        }
        // This counts every product reached, written or refused.
        ++r.produtos;
        gauge.avancar();
    }
}

// Upserts customers by COD_CLIENTE, the zero-padded ID_CLIENTE. Cities are resolved to an IBGE
// code through COD_MUN_IBGE, and each lookup is cached for the rest of this call.
void clientes(ConexaoBanco &controle, const QList<Linha> &lista, const QDate &hoje, const QString &login,
              AndamentoEmCurso &gauge, Resultado &r)
{
    QHash<QString, QString> cidades; // city and state -> code, looked up once
    const QString n = QStringLiteral("N");
    for (const Linha &c : lista) {
        // Reads a column of the current row as text, naming the column in Latin-1.
        auto t = [&](const char *col) { return c.texto(QString::fromLatin1(col)); };
        const qint64 id = c.inteiro(QStringLiteral("ID_CLIENTE"));
        const QString codigo = codigoCliente(id);
        try {
            const QString cidade = municipio(t("CIDADE")), estado = t("ESTADO");
            // The key joins the upper-cased city and the state, for example "CURITIBA|PR", so the
            // same city name in another state is looked up separately.
            const QString chaveCidade = cidade + QLatin1Char('|') + estado;
            auto achada = cidades.constFind(chaveCidade);
            // An unseen pair costs one query, and whatever text it yields is cached, empty
            // included, so each city|state pair is queried at most once per call.
            if (achada == cidades.constEnd())
                achada = cidades.insert(
                    chaveCidade,
                    controle
                        .ler(QStringLiteral("SELECT (COD_UF || COD_MUNICIPIO) AS CODCIDADE FROM COD_MUN_IBGE "
                                            "WHERE MUNICIPIO = CAST(? AS VARCHAR(200)) AND UF_SIGLA = CAST(? AS VARCHAR(20))"),
                             {cidade, estado})
                        .texto(QStringLiteral("CODCIDADE")));
            const QString codCidade = achada.value();
            // These values fill the columns by position. The source CNPJ_CPF lands in ID_CLIENTE,
            // BAIRRO lands in COMPLEMENTO, and codCidade lands in COD_CIDADE.
            const Valores comuns{t("TIPO_PESSOA"), t("CNPJ_CPF"),  t("RG_INSC_EST"), t("NOME"),   t("CONTATO"),
                                 t("ENDERECO"),    t("BAIRRO"),    t("CIDADE"),      codCidade,   estado,
                                 t("CEP"),         t("FONE_1"),    t("FAX"),         t("NUMERO"), t("EMAIL"),
                                 t("OBSERVACAO")};
            if (!controle.ler(QStringLiteral("SELECT COD_CLIENTE FROM CLIENTE WHERE COD_CLIENTE = ?"), {codigo})
                     .vazia()) {
                // The UPDATE appends codigo as its WHERE parameter.
                Valores v = comuns;
                v << codigo;
                controle.executar(
                    QStringLiteral("UPDATE CLIENTE SET TIPO_PESSOA = ?, ID_CLIENTE = ?, RG_INSC_EST = ?, NOME = ?, "
                                   "CONTATO = ?, ENDERECO = ?, COMPLEMENTO = ?, CIDADE = ?, COD_CIDADE = ?, ESTADO = ?, "
                                   "CEP = ?, FONE_1 = ?, FAX = ?, NUMERO = ?, EMAIL = ?, OBSERVACAO = ? "
                                   "WHERE COD_CLIENTE = ?"),
                    v);
            } else {
                Valores v = comuns;
                // The INSERT appends COD_CLIENTE, DATA_CADASTRO and USUARIO; its remaining columns
                // are literals in the SQL.
                v << codigo << hoje << login;
                controle.executar(
                    QStringLiteral(
                        "INSERT INTO CLIENTE (TIPO_PESSOA, ID_CLIENTE, RG_INSC_EST, NOME, CONTATO, ENDERECO, "
                        "COMPLEMENTO, CIDADE, COD_CIDADE, ESTADO, CEP, FONE_1, FAX, NUMERO, EMAIL, OBSERVACAO, "
                        "COD_CLIENTE, DATA_CADASTRO, USUARIO, SPC, LIMITE, NAO_MOSTRAR_CRED, CADASTRO_DISTRIBUIDORA, "
                        "AVAL_CLIENTE_LOJA, APENAS_AVISTA, CHEQUE_PRE, DIAS_CHEQUE_PRE, AV, OC, US, FB, EX, HI, TE, "
                        "EL, LA, AMB1, RPG, PI, ALO, PV, BE, GI, FR, REAV, CPM) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 0, 'N', 'N', 'N', 'N', "
                        "'N', 0, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', "
                        "'N', 'N', 'N')"),
                    v);
            }
        } catch (const ErroBanco &e) {
            Integracao::linhaRecusada(QStringLiteral("o cliente %1 (%2)").arg(id).arg(t("NOME")), e);
        }
        ++r.clientes;
        gauge.avancar();
    }
}

} // namespace

// The order matters. The user list is read first so the gauge can be sized, and the hold on
// controle is taken before the other reads. All writes then run in one transaction, and the
// generators are moved afterwards.
Resultado exportar(ConexaoBanco &banco, ConexaoBanco &controle, const QDate &hoje, const QString &login,
                   Integracao::Andamento &andamento)
{
    const QList<Linha> listaUsuarios =
        banco.lerTodas(QStringLiteral("SELECT ID_USUARIO, LOGIN, SENHA FROM USUARIO ORDER BY ID_USUARIO"));
    AndamentoEmCurso gauge(andamento, int(listaUsuarios.size()));
    // This stays engaged until exportar returns, so the hold covers the reads, the transaction and
    // the generator updates.
    std::optional<UsoBanco> uso; // the control program's database held for the whole export
    try {
        uso.emplace(controle);
    } catch (const ErroBanco &e) {
        // A failure to take the hold is passed to bancoInacessivel with kNomeBanco as the
        // database's name.
        Integracao::bancoInacessivel(kNomeBanco, e);
    }
    const QList<Linha> listaProdutos = banco.lerTodas(QStringLiteral(
        "SELECT ID_P_S, DESCRICAO, ESTOQUE, VALOR, MINIMO, SIT_TRIBUT, CODIGO_BARRAS, DIARIA, CST, NCM, CEST, EXCLUIDO "
        "FROM PRODUTOS_SERVICOS ORDER BY ID_P_S"));
    const QList<Linha> listaClientes = banco.lerTodas(QStringLiteral(
        "SELECT ID_CLIENTE, TIPO_PESSOA, CNPJ_CPF, RG_INSC_EST, NOME, CONTATO, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, "
        "FONE_1, FAX, NUMERO, EMAIL, OBSERVACAO FROM CLIENTE ORDER BY ID_CLIENTE"));
    Resultado r;
    controle.emTransacao([&] {
        // The counts are cleared at the start of the body, so they never carry over from an
        // earlier run of it.
        r = {};
        gauge.fase(QString(), int(listaUsuarios.size()));
        usuarios(controle, listaUsuarios, gauge, r);
        gauge.fase(QString(), int(listaProdutos.size()));
        produtos(controle, listaProdutos, hoje, login, gauge, r);
        gauge.fase(QString(), int(listaClientes.size()));
        clientes(controle, listaClientes, hoje, login, gauge, r);
    });
    // Rows were inserted with explicit keys, not taken from the generators, so geradorNoMaior is
    // called for USUARIO and PRODUTO after the transaction; CLIENTE gets no such call.
    Integracao::geradorNoMaior(controle, QStringLiteral("GEN_ID_USUARIO"), QStringLiteral("USUARIO"),
                               QStringLiteral("ID_USUARIO"));
    Integracao::geradorNoMaior(controle, QStringLiteral("GEN_ID_PRODUTO"), QStringLiteral("PRODUTO"),
                               QStringLiteral("ID_PRODUTO"));
    return r;
}

void executar()
{
    // Any exception from exportar propagates to the caller, and kMsgSucesso is shown only when
    // exportar returns normally.
    Integracao::AndamentoJanela gauge;
    exportar(DM->Conexao, DM->ConexaoZentroControle, Relogio::hoje(), Sessao::atual().login, gauge);
    Mensagem::info(kMsgSucesso);
}

} // namespace ExportacaoControle
