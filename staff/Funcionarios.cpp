/*
 * Holds the employee register's logic. The list queries read only live employees, meaning those
 * with no ANULACAO row, and colour each one by the state of its payment entries. A save runs
 * verificar on the form first, then checks the CPF and attendant code again inside the
 * transaction, under a lock on PARAMETROS, before the INSERT or UPDATE, so two workstations cannot
 * both take one value. Deletion only adds an ANULACAO row. VisitaFotos keeps a counter per CPF
 * digits for the photos each camera capture pushes aside; confirmar or cancelar then decides which
 * photo stays. The remaining functions sum an employee's entries and find employees by key or by
 * badge code.
 */
#include "staff/Funcionarios.h"

#include "base/Anulacao.h"
#include "base/Grade.h"
#include "base/Caminhos.h"
#include "base/NumeroDigitado.h"
#include "base/Rotinas.h"
#include "base/UnitLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Funcionarios {

namespace {

// The financial status of one row, from the live entries of the employee.
const QString kStatusLista = QStringLiteral(
    "CASE WHEN EXISTS (SELECT 1 FROM FUNCIONARIO_PAGAMENTO FP WHERE FP.ID_FUNCIONARIO_PAGAMENTO = "
    "F.ID_FUNCIONARIO AND FP.EXCLUIDO = 'N' AND FP.DATA_PAG IS NULL AND FP.DATA_VENC < ?) THEN 'A' "
    "WHEN EXISTS (SELECT 1 FROM FUNCIONARIO_PAGAMENTO FP WHERE FP.ID_FUNCIONARIO_PAGAMENTO = "
    "F.ID_FUNCIONARIO AND FP.EXCLUIDO = 'N' AND FP.DATA_PAG IS NULL AND FP.DATA_VENC >= ?) THEN 'P' "
    "ELSE 'O' END AS AUXSTATUS");

// Both `?` in the status column take a date, which valoresLista fills with today. An overdue
// unpaid live entry gives 'A' and wins over a pending one ('P'); with neither, the status is 'O'.
QString selecaoLista()
{
    return QStringLiteral("SELECT F.*, ") + kStatusLista
        + QStringLiteral(" FROM FUNCIONARIO F WHERE F.ID_FUNCIONARIO NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO)");
}

Recusa recusa(const QString &mensagem, Campo foco) { return {mensagem, foco}; }

// Flag columns hold 'S' or 'N'.
QString sn(bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); }

// Money typed in an edit: "1.500,00", "1500", "R$ 1.500,00"; empty is zero;
// nullopt when it is not money or is negative.
std::optional<Dinheiro> dinheiroDigitado(const QString &texto)
{
    // Only the parsed value is kept, so a negative amount and text that is not money both end as
    // nullopt.
    return Dinheiro::digitado(texto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero).valor;
}

// A percentage typed in an edit, 0 to 100 with up to two decimals; empty is
// zero.
std::optional<Dinheiro> percentualDigitado(const QString &texto)
{
    // The integer the percentage parser returns becomes the cents of a Dinheiro, so the rate shows
    // with two decimals like money.
    const std::optional<qint64> p = NumeroDigitado::percentual(texto, VazioDigitado::Zero).valor;
    return p ? std::optional<Dinheiro>(Dinheiro::deCentavos(*p)) : std::nullopt;
}

// One text field's length rule: the field that takes focus, the label shown in the message, the
// maximum characters, and a pointer to the member of Dados to measure.
struct Limite {
    Campo campo;
    const char *rotulo;
    int maximo;
    QString Dados::*texto;
};

// verificar checks this table in order, so when several fields are too long the first one listed
// is the one refused.
const Limite kLimites[] = {
    {Campo::Nome, "Funcionário:", 90, &Dados::nome},
    {Campo::Rg, "RG:", 20, &Dados::rg},
    {Campo::Ctps, "CTPS:", 10, &Dados::ctps},
    {Campo::Serie, "Série:", 10, &Dados::serie},
    {Campo::Endereco, "Endereço:", 100, &Dados::endereco},
    {Campo::Bairro, "Bairro:", 20, &Dados::bairro},
    {Campo::Cidade, "Cidade:", 30, &Dados::cidade},
    {Campo::Estado, "Estado:", 2, &Dados::estado},
    {Campo::Cep, "CEP:", 9, &Dados::cep},
    {Campo::Fone, "Telefone (1):", 20, &Dados::fone},
    {Campo::Fone2, "Telefone (2):", 20, &Dados::fone2},
    {Campo::Senha, "Senha para Marcação de Ponto Manual:", 10, &Dados::senhaPonto},
    {Campo::Observacao, "Observações:", 250, &Dados::observacao},
    {Campo::Sangue, "Tipo Sang.:", 3, &Dados::sangue},
    {Campo::Agencia, "Agência:", 10, &Dados::agencia},
    {Campo::Conta, "Número da Conta:", 10, &Dados::conta},
    {Campo::NomeCracha, "Nome no Crachá:", 16, &Dados::nomeCracha},
    {Campo::Funcao, "Função:", 16, &Dados::funcao},
    {Campo::SenhaPrevenda, "Senha de Pré-Venda:", 10, &Dados::senhaPrevenda},
};

// The text is tested after TiraPontoTracoBarra, so a mask holding only separators counts as empty.
bool cpfVazio(const QString &cpf) { return TiraPontoTracoBarra(cpf).trimmed().isEmpty(); }

// A row holding this CPF, deleted employees included (other than `exceto`).
bool cpfExiste(ConexaoBanco &conexao, const QString &cpf, qint64 exceto)
{
    // The stored text is compared as it is, so a masked CPF and the same digits stored bare do not
    // match. On inclusion `exceto` is 0.
    return conexao
        .valor(QStringLiteral("SELECT FIRST 1 ID_FUNCIONARIO FROM FUNCIONARIO WHERE CPF = ? AND ID_FUNCIONARIO <> ?"),
               {cpf, exceto})
        .isValid();
}

bool verificaDuplicado(const Contexto &c, const QString &cpf)
{
    // When editing, a CPF equal to the loaded one skips the early check; salvar compares again
    // against the stored value.
    return c.modo == ModoEdicao::Incluir || cpf != c.cpfAnterior;
}

// Whether the attendant code (as stored) must be tested against the others:
// every code given, also the one the form loaded, which another workstation
// may have given to someone else since.
bool verificaCodigo(const QString &codigo) { return !codigo.isEmpty(); }

// The refusal when another employee the restaurant board finds (DEMITIDO
// "N", deleted or not) holds the code; a live holder is named first.
Recusa codigoEmUso(ConexaoBanco &conexao, const QString &codigo, qint64 exceto)
{
    // `ORDER BY 2` sorts the EXCLUIDO flag, 'N' before 'S', so a live holder is reported before a
    // deleted one, and the lowest key breaks ties.
    const Linha l = conexao.ler(
        QStringLiteral("SELECT FIRST 1 F.NOME, CASE WHEN EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_FUNCIONARIO = "
                       "F.ID_FUNCIONARIO) THEN 'S' ELSE 'N' END AS EXCLUIDO FROM FUNCIONARIO F "
                       "WHERE F.COD_FUNCIONARIO = ? AND F.DEMITIDO = 'N' AND F.ID_FUNCIONARIO <> ? "
                       "ORDER BY 2, F.ID_FUNCIONARIO"),
        {codigo, exceto});
    // No holder gives a default Recusa, which refuses nothing.
    if (l.vazia())
        return {};
    const QString nome = l.texto(QStringLiteral("NOME")).trimmed();
    // The deleted flag picks the message; the code fills %1 and the name fills %2.
    return recusa((l.texto(QStringLiteral("EXCLUIDO")) == QLatin1String("S") ? kMsgCodigoAtendenteExcluido
                                                                            : kMsgCodigoAtendenteEmUso)
                      .arg(codigo, nome),
                  Campo::CodigoAtendente);
}

QVariant textoOuNulo(const QString &t)
{
    // Empty text is bound as a typed null, so optional columns such as COD_FUNCIONARIO get NULL
    // rather than an empty string.
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

} // namespace

QString mensagemTextoLongo(const QString &rotulo, int maximo)
{
    // For ("RG:", 20) this gives: Texto Muito Longo em "RG:"! Informe no máximo 20 caracteres.
    return QStringLiteral("Texto Muito Longo em \"%1\"! Informe no máximo %2 caracteres.").arg(rotulo).arg(maximo);
}

// ------------------------------------------------------------------ list

const QString kSqlLista = selecaoLista() + QStringLiteral(" ORDER BY F.NOME");
// The same query, ordered by key instead of name.
const QString kSqlListaCodigo = selecaoLista() + QStringLiteral(" ORDER BY F.ID_FUNCIONARIO");
// The caller puts a condition in %1; it is joined with AND after the live filter.
const QString kSqlFiltro = selecaoLista() + QStringLiteral(" AND %1 ORDER BY F.NOME");

// Both dates of the status column are today.
Valores valoresLista(const QDate &hoje) { return {hoje, hoje}; }

std::optional<QColor> corStatus(const QString &status)
{
    // 'V' comes from kSqlFinanceiro, where it marks an unpaid entry not yet due; it shares the
    // pending colour. Any other status gets no colour.
    if (status == QLatin1String("A"))
        return corBGR(kCorAtrasado);
    if (status == QLatin1String("P") || status == QLatin1String("V"))
        return corBGR(kCorAVencer);
    if (status == QLatin1String("O"))
        return corBGR(kCorOk);
    return std::nullopt;
}

// ------------------------------------------------------------------ record

QString digitosCpf(const QString &cpf)
{
    // Keeps the digits and lets the separators ". - / ( ) : space" through; any other character
    // voids the result. "123.456.789-09" gives "12345678909", while "123.456.789-0" has only ten
    // digits and gives an empty string.
    QString d;
    for (const QChar c : cpf) {
        if (c.isDigit())
            d += c;
        else if (!QStringView(u".-/(): ").contains(c))
            return {};
    }
    return d.size() == 11 ? d : QString();
}

std::optional<QString> codigoAtendente(const QString &texto)
{
    // Blank means no code and is accepted as an empty string. Otherwise only up to four ASCII
    // digits with a nonzero value pass, padded to four: " 7" gives "0007", while "0000" and
    // "12345" give nullopt.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QString();
    if (t.size() > 4)
        return std::nullopt;
    int n = 0;
    for (const QChar ch : t) {
        if (ch.unicode() < '0' || ch.unicode() > '9')
            return std::nullopt;
        n = n * 10 + (ch.unicode() - '0');
    }
    if (n == 0)
        return std::nullopt;
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

Recusa verificar(ConexaoBanco &conexao, const Dados &d, const Contexto &c)
{
    // The order of the checks decides which field is refused and focused first. Both database
    // queries come last, after every check on the form alone.
    if (d.nome.trimmed().isEmpty())
        return recusa(kMsgFuncionarioInvalido, Campo::Nome);
    // With the setting at "S", the CPF must be present and `c.doc` must be set as well.
    if (c.verificarCpf == QLatin1String("S") && (cpfVazio(d.cpf) || !c.doc))
        return recusa(kMsgCpfInvalido, Campo::Cpf);
    // A CPF is always required, whole: it names the photo file and makes the
    // badge's code.
    if (cpfVazio(d.cpf) || digitosCpf(d.cpf).isEmpty())
        return recusa(kMsgCpfInvalido, Campo::Cpf);
    if (d.salario.trimmed().isEmpty())
        return recusa(kMsgSalarioInvalido, Campo::Salario);
    const std::optional<Dinheiro> salario = dinheiroDigitado(d.salario);
    if (!salario || salario->centavos() > 999'999'999'999'99LL)
        return recusa(kMsgSalarioNaoNumero, Campo::Salario);
    const std::optional<Dinheiro> inss = percentualDigitado(d.inss);
    if (!inss)
        return recusa(kMsgInssInvalido, Campo::Inss);
    if (d.rg.trimmed().isEmpty())
        return recusa(kMsgRgInvalido, Campo::Rg);
    const std::optional<QString> codigo = codigoAtendente(d.codigoAtendente);
    if (!codigo)
        return recusa(kMsgCodigoAtendenteInvalido, Campo::CodigoAtendente);
    for (const Limite &l : kLimites)
        if (contarCaracteres(d.*(l.texto)) > l.maximo)
            return recusa(mensagemTextoLongo(QString::fromUtf8(l.rotulo), l.maximo), l.campo);
    // When editing, the employee's own row is left out of the duplicate searches.
    const qint64 exceto = c.modo == ModoEdicao::Alterar ? c.chave : 0;
    if (verificaDuplicado(c, d.cpf) && cpfExiste(conexao, d.cpf, exceto))
        return recusa(kMsgCpfJaCadastrado, Campo::Cpf);
    // The result of codigoEmUso is returned as it is; it refuses nothing when no one else holds
    // the code.
    if (verificaCodigo(*codigo))
        return codigoEmUso(conexao, *codigo, exceto);
    return {};
}

QString mensagemSucesso(ModoEdicao modo, qint64 chave, const QString &nome)
{
    return QStringLiteral("Operação Executada com Sucesso!\n")
        + (modo == ModoEdicao::Incluir ? QStringLiteral("---(CADASTRO DE FUNCIONÁRIO)---\n")
                                       : QStringLiteral("---(ALTERAÇÂO DE FUNCIONÁRIO)---\n"))
        + QStringLiteral("    Código: ") + QString::number(chave) + QStringLiteral("\n    Nome: ") + nome;
}

Gravacao salvar(ConexaoBanco &conexao, const Dados &d, const Contexto &c)
{
    // In view mode nothing is checked or written, and an empty Gravacao comes back.
    Gravacao g;
    if (c.modo == ModoEdicao::Ver)
        return g;
    g.recusa = verificar(conexao, d, c);
    if (g.recusa.recusado())
        return g;
    // verificar has accepted these same texts, so each optional here holds a value.
    const Dinheiro salario = *dinheiroDigitado(d.salario);
    const Dinheiro inss = *percentualDigitado(d.inss);
    const QString foto = caminhoFoto(d.cpf);
    // A missing birth date is stored as 01/01/1900.
    const QDate nascimento = d.nascimento.isValid() ? d.nascimento : QDate(1900, 1, 1);
    const QString codigo = *codigoAtendente(d.codigoAtendente);
    // Values in the order of the column lists below.
    Valores v{d.nome,   d.nomeCracha, d.cpf,      d.fone,     d.rg,          d.endereco,           d.bairro,
              d.cidade, d.estado,     d.cep,      d.fone2,    d.agencia,     d.conta,              d.senhaPonto.toLower(),
              d.observacao,           d.funcao,   sn(d.solicitaPonto),       sn(d.pontoSabado),    sn(d.pontoDomingo)};
    // The values must follow the column list one for one: 19 fields, then the turno times for the
    // six TURNO columns, then 13 more, 38 in all. The point password is stored in lower case and
    // the pre-sale password in upper case.
    for (const QTime &t : d.turnos)
        v << t;
    v << d.cargaDia << d.cargaSabado << d.cargaDomingo << foto << d.ctps << d.serie << inss.paraBanco()
      << salario.paraBanco() << sn(d.camareira) << nascimento << d.sangue << textoOuNulo(codigo)
      << textoOuNulo(d.senhaPrevenda.toUpper());
    const QString colunas = QStringLiteral(
        "NOME,NOME_CRACHA,CPF,FONE,RG,ENDERECO,BAIRRO,CIDADE,ESTADO,CEP,FONE_2,AGENCIA,CONTA,SENHA_PONTO,"
        "OBSERVACAO,FUNCAO,SOLICITA_PONTO,SOLICITA_PONTO_SAB,SOLICITA_PONTO_DOM,TURNO_1_ENT,TURNO_1_SAI,"
        "TURNO_2_ENT,TURNO_2_SAI,TURNO_3_ENT,TURNO_3_SAI,CARGA_HORARIA_DIA,CARGA_HORARIA_SAB,CARGA_HORARIA_DOM,"
        "FOTO,CTPS,SERIE,INSS,SALARIO_BASE,CAMAREIRA,NASCIMENTO,SANGUE,COD_FUNCIONARIO,SENHA_PREVENDA");

    // The checks run again here because another workstation may have written a CPF or a code since
    // verificar ran.
    return conexao.emTransacao([&]() -> Gravacao {
        Gravacao r;
        const qint64 exceto = c.modo == ModoEdicao::Alterar ? c.chave : 0;
        bool cpf = verificaDuplicado(c, d.cpf);
        if (c.modo == ModoEdicao::Alterar) {
            // The CPF the employee holds now, not the one the form loaded:
            // another workstation may have changed it meanwhile and given
            // the old one to someone else. The row stays locked until the
            // save ends.
            const Linha gravado = conexao.ler(
                QStringLiteral("SELECT CPF FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ? WITH LOCK"), {c.chave});
            cpf = d.cpf != gravado.texto(QStringLiteral("CPF"));
        }
        const bool cod = verificaCodigo(codigo);
        // Only a save with a value to check takes the PARAMETROS lock. That lock orders concurrent
        // checks, so the second waits and then sees the first one's row.
        if (cpf || cod) {
            // Another workstation checking a CPF or an attendant code waits
            // here until this one ends, and then finds the row written.
            conexao.ler(QStringLiteral("SELECT ID_PARAMETROS FROM PARAMETROS WITH LOCK"));
            if (cpf && cpfExiste(conexao, d.cpf, exceto)) {
                r.recusa = recusa(kMsgCpfJaCadastrado, Campo::Cpf);
                return r;
            }
            if (cod) {
                r.recusa = codigoEmUso(conexao, codigo, exceto);
                if (r.recusa.recusado())
                    return r;
            }
        }
        // One `?` per value, and RETURNING gives the new key without a second query.
        if (c.modo == ModoEdicao::Incluir) {
            QString marcas;
            for (int i = 0; i < v.size(); ++i)
                marcas += i ? QStringLiteral(",?") : QStringLiteral("?");
            r.chave = conexao
                          .ler(QStringLiteral("INSERT INTO FUNCIONARIO(%1) VALUES (%2) RETURNING ID_FUNCIONARIO")
                                   .arg(colunas, marcas),
                               v)
                          .inteiro(QStringLiteral("ID_FUNCIONARIO"));
            RegistrarLog(conexao, QStringLiteral("Incluiu Funcionário -> Código ") + QString::number(r.chave)
                         + QStringLiteral(" (") + d.nome + QLatin1Char(')'));
        } else {
            // The SET list is built from the same columns, with the key appended after the values.
            // The ANULACAO filter keeps a deleted employee from being updated; a count other than
            // 1 reports the employee as not found.
            QStringList sets;
            for (const QString &col : colunas.split(QLatin1Char(',')))
                sets << col + QStringLiteral(" = ?");
            const int n = conexao.executar(
                QStringLiteral("UPDATE FUNCIONARIO SET %1 WHERE ID_FUNCIONARIO = ? AND ID_FUNCIONARIO NOT IN "
                               "(SELECT ID_FUNCIONARIO FROM ANULACAO)")
                    .arg(sets.join(QLatin1Char(','))),
                v + Valores{c.chave});
            if (n != 1) {
                r.recusa = recusa(kMsgNaoEncontrado, Campo::Nenhum);
                return r;
            }
            r.chave = c.chave;
            RegistrarLog(conexao, QStringLiteral("Alterou Funcionário -> Código ") + QString::number(r.chave)
                         + QStringLiteral(" (") + d.nome + QLatin1Char(')'));
        }
        // The photo path is returned to the caller together with the key and the message.
        r.arquivoFoto = foto;
        r.mensagem = mensagemSucesso(c.modo, r.chave, d.nome);
        return r;
    });
}

// Returns false when the employee is already deleted, and true once the ANULACAO row and the log
// entry are written. The FUNCIONARIO row itself stays.
bool excluir(ConexaoBanco &conexao, qint64 chave, const QString &nome)
{
    return conexao.emTransacao([&] {
        // The employee's row locked: a sale or an entry charged to the
        // employee at the same moment waits for the deletion, or it for them.
        conexao.ler(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ? WITH LOCK"), {chave});
        if (Anulacao::anulado(conexao, QStringLiteral("ID_FUNCIONARIO"), chave))
            return false;
        Anulacao::registrar(conexao, QStringLiteral("ID_FUNCIONARIO"), chave);
        RegistrarLog(conexao, QStringLiteral("Excluiu Funcionário -> Código ") + QString::number(chave) + QStringLiteral(" (")
                     + nome + QLatin1Char(')'));
        return true;
    });
}

// ------------------------------------------------------------------ photos

QString pastaFotos() { return Caminhos::naInstalacao(QStringLiteral("img\\func")); }

// The file name is the CPF without punctuation, so a new CPF points to a different file.
QString caminhoFoto(const QString &cpf)
{
    return Caminhos::naInstalacao(QStringLiteral("img\\func\\") + TiraPontoTracoBarra(cpf).trimmed()
                                  + QStringLiteral(".jpg"));
}

QImage fotoPadrao()
{
    // When the stock image is missing, a plain gray 148×186 image stands in for it.
    QImage i(Caminhos::naInstalacao(QStringLiteral("img\\nofoto.jpg")));
    if (i.isNull()) {
        i = QImage(148, 186, QImage::Format_RGB32);
        i.fill(Qt::lightGray);
    }
    return i;
}

// A blank name or an unreadable file falls back to the stock photo.
QImage lerFoto(const QString &arquivo)
{
    if (!arquivo.trimmed().isEmpty()) {
        const QImage i(arquivo);
        if (!i.isNull())
            return i;
    }
    return fotoPadrao();
}

bool gravarFoto(const QImage &foto, const QString &arquivo) { return gravarImagemJpeg(foto, arquivo); }

VisitaFotos::VisitaFotos(const QString &pasta) : m_pasta(pasta) {}

// Digits "12345678909" with suffix "x2" give "12345678909x2.jpg" in the folder.
QString VisitaFotos::arquivo(const QString &digitos, const QString &sufixo) const
{
    return QDir(m_pasta).filePath(digitos + sufixo + QStringLiteral(".jpg"));
}

// m_x holds the next backup number for each CPF. On a first capture, x starts at 1: the current
// photo becomes x1, x becomes 2, and the capture takes its place. A second capture moves the
// current photo to x2, and x becomes 3.
bool VisitaFotos::receberCaptura(const QString &digitos, const QString &arquivoJpg)
{
    if (digitos.isEmpty() || !QFile::exists(arquivoJpg))
        return false;
    QDir().mkpath(m_pasta);
    int &x = m_x[digitos];
    if (x == 0)
        x = 1;
    const QString atual = arquivo(digitos, {});
    if (QFile::exists(atual)) {
        const QString copia = arquivo(digitos, QStringLiteral("x") + QString::number(x));
        QFile::remove(copia);
        if (!QFile::rename(atual, copia))
            return false;
        ++x;
    }
    // The newest backup, at x-1, is moved back to the current name, and the counter follows it.
    if (!QFile::rename(arquivoJpg, atual)) {
        // the capture stays where the camera wrote it; the photo goes back
        if (x > 1 && QFile::rename(arquivo(digitos, QStringLiteral("x") + QString::number(x - 1)), atual))
            --x;
        return false;
    }
    return true;
}

void VisitaFotos::restaurar(const QString &digitos)
{
    // When x1 exists, the three renames swap x1 with the current photo through "xx". The photo
    // from before the visit comes back, and the capture moves to x1, which apagarCopias then
    // removes.
    const QString x1 = arquivo(digitos, QStringLiteral("x1"));
    if (QFile::exists(x1)) {
        const QString xx = arquivo(digitos, QStringLiteral("xx"));
        const QString atual = arquivo(digitos, {});
        QFile::remove(xx);
        QFile::rename(x1, xx);
        QFile::rename(atual, x1);
        QFile::rename(xx, atual);
    }
    apagarCopias(digitos);
}

void VisitaFotos::apagarCopias(const QString &digitos)
{
    // Without x1 no backup was made. Otherwise every copy from x1 up to the number proximo returns
    // is removed.
    if (!QFile::exists(arquivo(digitos, QStringLiteral("x1"))))
        return;
    for (int n = 1; n <= proximo(digitos); ++n)
        QFile::remove(arquivo(digitos, QStringLiteral("x") + QString::number(n)));
}

void VisitaFotos::confirmar(const QString &digitosSalvos)
{
    // The saved CPF keeps its newest photo and loses its backups. Every other CPF visited, such as
    // one typed before the CPF was changed, gets its old photo back.
    for (auto it = m_x.cbegin(); it != m_x.cend(); ++it) {
        if (it.key() == digitosSalvos)
            apagarCopias(it.key());
        else
            restaurar(it.key());
    }
    m_x.clear();
}

void VisitaFotos::cancelar()
{
    // Every CPF visited gets its photo from before the visit back.
    for (auto it = m_x.cbegin(); it != m_x.cend(); ++it)
        restaurar(it.key());
    m_x.clear();
}

// ------------------------------------------------------------------ financial history

const QString kSqlFinanceiro = QStringLiteral(
    "SELECT FP.COD_GERAL_F_P, FP.ID_FUNCIONARIO_PAGAMENTO, FP.DATA_VENC, FP.TIPO, FP.DESCRICAO, FP.VALOR, "
    "FP.DATA_PAG, F.NOME, F.SALARIO_BASE, F.INSS, "
    "CASE WHEN FP.DATA_PAG IS NOT NULL THEN 'O' WHEN FP.DATA_VENC < ? THEN 'A' ELSE 'V' END AS AUXSTATUS "
    "FROM FUNCIONARIO_PAGAMENTO FP JOIN FUNCIONARIO F ON FP.ID_FUNCIONARIO_PAGAMENTO = F.ID_FUNCIONARIO "
    "WHERE FP.EXCLUIDO = 'N' AND F.ID_FUNCIONARIO = ? ORDER BY FP.DATA_VENC, FP.DATA_PAG, FP.COD_GERAL_F_P");

// The order matches the placeholders of kSqlFinanceiro: today for the status, then the employee.
Valores valoresFinanceiro(qint64 chave, const QDate &hoje) { return {hoje, chave}; }

Totais totais(ConexaoBanco &conexao, qint64 chave)
{
    // Entries of type '-' are summed as negative. Unpaid entries of +1.500,00 and -135,00 give
    // A_PAGAR 1.365,00; paid entries are summed the same way into PAGO.
    const Linha l = conexao.ler(
        QStringLiteral("SELECT "
                       "SUM(CASE WHEN DATA_PAG IS NULL THEN CASE WHEN TIPO = '-' THEN -VALOR ELSE VALOR END END) "
                       "AS A_PAGAR, "
                       "SUM(CASE WHEN DATA_PAG IS NOT NULL THEN CASE WHEN TIPO = '-' THEN -VALOR ELSE VALOR END END) "
                       "AS PAGO "
                       "FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = ? AND EXCLUIDO = 'N'"),
        {chave});
    return {l.dinheiro(QStringLiteral("A_PAGAR")), l.dinheiro(QStringLiteral("PAGO"))};
}

QString textoAPagar(const Dinheiro &d)
{
    return QStringLiteral("Valor Total a Pagar ou Descontar: R$ ") + d.formatado();
}

QString textoPago(const Dinheiro &d)
{
    return QStringLiteral("Valor Total Já Pago ou Descontado: R$ ") + d.formatado();
}

// ------------------------------------------------------------------ reads of the other staff screens

const QString kCondicaoVivos =
    QStringLiteral("ID_FUNCIONARIO NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO)");

Linha porChave(ConexaoBanco &conexao, qint64 chave, bool incluirExcluidos)
{
    // Deleted employees are found only when `incluirExcluidos` is set.
    return conexao.ler(QStringLiteral("SELECT * FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?")
                               + (incluirExcluidos ? QString() : QStringLiteral(" AND ") + kCondicaoVivos),
                           {chave});
}

QString codigoCracha(const QString &cpf)
{
    // "123.456.789-09" gives "012345678909", always 12 characters; an unusable CPF gives an empty
    // code.
    const QString d = digitosCpf(cpf);
    return d.isEmpty() ? QString() : QStringLiteral("0") + d;
}

Linha porCracha(ConexaoBanco &conexao, const QString &codigo)
{
    const QString c = codigo.trimmed();
    // This reverses codigoCracha: the code must be 12 digits starting with '0'. The CPF is looked
    // up both masked, as "123.456.789-09", and bare; the lowest live key wins.
    if (c.size() != 12 || !c.startsWith(QLatin1Char('0')))
        return {};
    for (const QChar ch : c)
        if (!ch.isDigit())
            return {};
    const QString d = c.mid(1);
    // The CPF is stored as typed through its mask; rows written by other
    // tools may hold the bare digits.
    const QString mascarado =
        d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9, 2);
    return conexao.ler(QStringLiteral("SELECT FIRST 1 * FROM FUNCIONARIO WHERE CPF IN (?, ?) AND ")
                               + kCondicaoVivos + QStringLiteral(" ORDER BY ID_FUNCIONARIO"),
                           {mascarado, d});
}

} // namespace Funcionarios
