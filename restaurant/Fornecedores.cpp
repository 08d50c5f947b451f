/*
 * Validates and saves supplier records, soft-deletes them and builds the list and search queries.
 * confirmar checks the typed Dados in a fixed order and reports the first failure together with
 * the field to focus. For any mode other than Ver it then writes in one transaction, after a
 * duplicate check serialised by a lock on PARAMETROS. kCampos supplies the width limits and field
 * names used by the checks and by mensagemLargura. A deletion records an annulment instead of
 * removing the row, and the list queries filter annulled suppliers out through vivos.
 */
#include "restaurant/Fornecedores.h"
#include "base/Anulacao.h"
#include "base/Parametros.h"
#include "base/Rotinas.h"
#include "base/UnitLog.h"
#include "rooms/Clientes.h"

namespace Fornecedores {

namespace {

// A field's display name (UTF-8) and its maximum character count.
struct InfoCampo {
    Campo campo;
    const char *nome;
    int largura;
};
// A field with no entry here, such as Campo::Tipo, gets width 0 from largura.
const InfoCampo kCampos[] = {
    {Campo::Documento, "CNPJ / CPF", 18}, {Campo::Nome, "Nome", 90},         {Campo::RG, "RG / Inscrição Estadual", 20},
    {Campo::Contato, "Contato", 20},      {Campo::Endereco, "Endereço", 100}, {Campo::Bairro, "Bairro", 30},
    {Campo::Cidade, "Cidade", 30},        {Campo::Estado, "UF", 2},          {Campo::Cep, "CEP", 9},
    {Campo::Fone, "Fone", 14},            {Campo::Fax, "Fax", 14},           {Campo::Email, "Email", 50},
    {Campo::Observacao, "Observação", 250}, {Campo::FornecedorDe, "Fornecedor De", 50},
};

// Linear search over kCampos. Returns nullptr when the field has no entry.
const InfoCampo *info(Campo c)
{
    for (const InfoCampo &i : kCampos)
        if (i.campo == c)
            return &i;
    return nullptr;
}

// The condition that keeps only suppliers with no annulment, keyed by ID_FORNECEDOR.
QString vivos() { return Anulacao::filtroNaoAnulados(QStringLiteral("ID_FORNECEDOR")); }

// `coluna` goes into the SQL text, so it receives only fixed column names, while the value is
// bound. FIRST 1 stops at the first match, and annulled suppliers count too because no vivos
// condition is applied.
bool existe(ConexaoBanco &c, const char *coluna, const QString &valor)
{
    return !c.ler(QStringLiteral("SELECT FIRST 1 ID_FORNECEDOR FROM FORNECEDOR WHERE %1 = ?").arg(QLatin1String(coluna)),
                  {valor})
                .vazia();
}

} // namespace

int largura(Campo c) { return info(c) ? info(c)->largura : 0; }

// Precondition: `c` has an entry in kCampos. confirmar calls it only for fields of its width
// table, each of which has one.
QString mensagemLargura(Campo c)
{
    return QStringLiteral("O campo %1 aceita no máximo %2 caracteres!")
        .arg(QString::fromUtf8(info(c)->nome))
        .arg(info(c)->largura);
}

// Punctuation is stripped first. Type "F" is checked as a CPF, and any other type as a CNPJ.
bool documentoValido(const QString &tipo, const QString &documento)
{
    const QString digitos = TiraPontoTracoBarra(documento).trimmed();
    return tipo == QLatin1String("F") ? Valida_CPF(digitos) : Valida_CNPJ(digitos);
}

// The checks run in order and the first failure returns. recusa fills r's message and focus and
// returns a copy, so a refusal never sets salvo.
Resultado confirmar(ConexaoBanco &c, ModoEdicao modo, qint64 chave, const Dados &gravado, const Dados &d)
{
    Resultado r;
    auto recusa = [&r](const QString &m, Campo f) {
        r.mensagem = m;
        r.foco = f;
        return r;
    };
    if (d.nome.trimmed().isEmpty())
        return recusa(kMsgNome, Campo::Nome);
    const bool verificar = tParametros().sim(QStringLiteral("VERIF_CPF_CNPJ"));
    const bool docVazio = TiraPontoTracoBarra(d.documento).trimmed().isEmpty();
    const bool fisica = d.tipo == QLatin1String("F");
    const bool juridica = d.tipo == QLatin1String("J");
    // The type is checked before the document so that the document message can name a CPF or a
    // CNPJ.
    if (!fisica && !juridica)
        return recusa(Clientes::kMsgTipoInvalido, Campo::Tipo);
    // An empty document is refused whatever VERIF_CPF_CNPJ says. The parameter only adds the digit
    // check.
    if (docVazio || (verificar && !documentoValido(d.tipo, d.documento)))
        return recusa(fisica ? kMsgCpf : kMsgCnpj, Campo::Documento);
    // The RG is required only for individuals (type "F").
    if (fisica && d.rg.trimmed().isEmpty())
        return recusa(kMsgRg, Campo::RG);
    // The e-mail is optional, but a non-empty one must pass Clientes::emailValido.
    if (!d.email.trimmed().isEmpty() && !Clientes::emailValido(d.email))
        return recusa(kMsgEmail, Campo::Email);
    // Pairs every stored text with its field for the width checks, which count the untrimmed text
    // with contarCaracteres.
    const std::pair<Campo, const QString *> textos[] = {
        {Campo::Documento, &d.documento}, {Campo::Nome, &d.nome},       {Campo::RG, &d.rg},
        {Campo::Contato, &d.contato},     {Campo::Endereco, &d.endereco}, {Campo::Bairro, &d.bairro},
        {Campo::Cidade, &d.cidade},       {Campo::Estado, &d.estado},   {Campo::Cep, &d.cep},
        {Campo::Fone, &d.fone},           {Campo::Fax, &d.fax},         {Campo::Email, &d.email},
        {Campo::Observacao, &d.observacao}, {Campo::FornecedorDe, &d.fornecedorDe}};
    for (const auto &[campo, texto] : textos)
        if (contarCaracteres(*texto) > largura(campo))
            return recusa(mensagemLargura(campo), campo);
    // Viewing runs every check but writes nothing and returns with no message.
    if (modo == ModoEdicao::Ver)
        return r;

    const bool novo = modo == ModoEdicao::Incluir;
    const Valores v{d.documento, d.rg, d.tipo, d.nome, d.contato, d.endereco, d.bairro, d.cidade, d.estado, d.cep,
                    d.fone, d.fax, d.email, d.observacao, d.fornecedorDe};
    // On an edit the duplicate checks run only for a value that differs from the stored one, so a
    // supplier saved unchanged never matches itself. The comparison is on the untrimmed text.
    const bool testarNome = novo || d.nome != gravado.nome;
    const bool testarDocumento = novo || d.documento != gravado.documento;
    bool duplicado = false;
    // The body returns the saved key, or 0 for a refusal. After the transaction, duplicado tells
    // the two kinds of refusal apart.
    r.chave = c.emTransacao([&]() -> qint64 {
        // Cleared at the start of the body, so only this run's checks decide.
        duplicado = false;
        // Another workstation saving a supplier waits here until this one
        // ends, and then finds the name or the document taken.
        if (testarNome || testarDocumento)
            c.ler(QStringLiteral("SELECT ID_PARAMETROS FROM PARAMETROS WITH LOCK"));
        // The name is tested before the document. A hit on either gives the same duplicate
        // message, focused on the name.
        if (testarNome && existe(c, "NOME", d.nome))
            duplicado = true;
        else if (testarDocumento && existe(c, "CNPJ_CPF", d.documento))
            duplicado = true;
        if (duplicado)
            return 0;
        if (novo) {
            // RETURNING hands back the key the database assigned to the new row.
            const qint64 k = c.valor(QStringLiteral("INSERT INTO FORNECEDOR (CNPJ_CPF, RG_INSC_EST, TIPO_PESSOA, NOME, "
                                                    "CONTATO, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, FONE_1, FAX, EMAIL, "
                                                    "OBSERVACAO, FORNECEDOR_DE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                    "?, ?, ?) RETURNING ID_FORNECEDOR"),
                                     v)
                                 .toLongLong();
            RegistrarLog(c, QStringLiteral("Incluiu Fornecedor -> Código %1 (%2)").arg(k).arg(d.nome));
            return k;
        }
        // The bound values follow the SET list, with the key appended for the WHERE.
        Valores va = v;
        va << chave;
        const int n = c.executar(QStringLiteral("UPDATE FORNECEDOR SET CNPJ_CPF = ?, RG_INSC_EST = ?, TIPO_PESSOA = ?, "
                                                "NOME = ?, CONTATO = ?, ENDERECO = ?, BAIRRO = ?, CIDADE = ?, ESTADO = ?, "
                                                "CEP = ?, FONE_1 = ?, FAX = ?, EMAIL = ?, OBSERVACAO = ?, "
                                                "FORNECEDOR_DE = ? WHERE ID_FORNECEDOR = ? AND ")
                                     + vivos(),
                                 va);
        // Exactly one row is expected. Zero rows means the supplier is gone or annulled, which is
        // reported as changed at another workstation.
        if (n != 1)
            return 0;
        RegistrarLog(c, QStringLiteral("Alterou Fornecedor -> Código %1 (%2)").arg(chave).arg(d.nome));
        return chave;
    });
    if (duplicado)
        return recusa(kMsgDuplicado, Campo::Nome);
    if (r.chave == 0)
        return recusa(kMsgAlteradoOutraEstacao, Campo::Nenhum);
    r.salvo = true;
    r.mensagem = novo ? kMsgCadastrado : kMsgAlterado;
    return r;
}

// Locks the row first so that a concurrent deletion waits. A missing or already annulled supplier
// gives false. Otherwise the row stays in FORNECEDOR and the recorded annulment hides it from
// vivos.
bool excluir(ConexaoBanco &c, qint64 chave, const QString &nome)
{
    return c.emTransacao([&] {
        if (c.ler(QStringLiteral("SELECT ID_FORNECEDOR FROM FORNECEDOR WHERE ID_FORNECEDOR = ? WITH LOCK"), {chave}).vazia()
            || Anulacao::anulado(c, QStringLiteral("ID_FORNECEDOR"), chave))
            return false;
        Anulacao::registrar(c, QStringLiteral("ID_FORNECEDOR"), chave);
        RegistrarLog(c, QStringLiteral("Excluiu Fornecedor -> Código %1 (%2)").arg(chave).arg(nome));
        return true;
    });
}

QString sqlLista() { return QStringLiteral("SELECT * FROM FORNECEDOR WHERE %1 ORDER BY NOME").arg(vivos()); }
QString sqlListaPorCodigo()
{
    return QStringLiteral("SELECT * FROM FORNECEDOR WHERE %1 ORDER BY ID_FORNECEDOR").arg(vivos());
}
// `tipo` is written into the SQL only as "J" or "F", so any value other than "J" lists
// individuals.
QString sqlListaTipo(const QString &tipo)
{
    return QStringLiteral("SELECT * FROM FORNECEDOR WHERE %1 AND TIPO_PESSOA = '%2'")
        .arg(vivos(), tipo == QLatin1String("J") ? QStringLiteral("J") : QStringLiteral("F"));
}

FiltroLista filtro()
{
    FiltroLista f;
    // The second argument replaces %2 with a literal "%1", leaving one placeholder in modelo for
    // the search condition to fill in later.
    f.modelo = QStringLiteral("SELECT * FROM FORNECEDOR WHERE %1 AND %2 ORDER BY NOME").arg(vivos(), QStringLiteral("%1"));
    const char *const opcoes[][2] = {
        {"Nome / Razão Social", "NOME"}, {"CPF / CNPJ", "CNPJ_CPF"}, {"R.G. / Insc. Estadual", "RG_INSC_EST"},
        {"Cidade", "CIDADE"},           {"Contato", "CONTATO"},     {"Telefone", "FONE_1"},
        {"Fax", "FAX"},                 {"Endereço", "ENDERECO"},   {"Bairro", "BAIRRO"},
        {"Estado", "ESTADO"},           {"Cep", "CEP"},             {"Fornecedor de:", "FORNECEDOR_DE"}};
    // Each option pairs a screen label with the column it searches.
    for (const auto &o : opcoes)
        f.opcoes.append({QString::fromUtf8(o[0]), QString::fromLatin1(o[1])});
    f.prefixoLog = QStringLiteral("Tentou Localizar Fornecedor de ");
    f.maximo = 90;
    return f;
}

} // namespace Fornecedores
