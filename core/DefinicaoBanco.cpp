#include "core/DefinicaoBanco.h"
#include "base/Erros.h"
#include "base/UnitDM.h"
#include "platform/Backup.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

namespace DefinicaoBanco {

QString Objeto::linha() const
{
    return QStringLiteral("%1 %2 %3").arg(tipo, nome, atributos);
}

namespace {

// Texts of rules, views, defaults and triggers are compared without blanks
// and case.
QString normal(const QString &s)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    return QString(s).remove(brancos).toUpper();
}

bool automatico(const QString &nome)
{
    return nome.startsWith(QLatin1String("RDB$")) || nome.startsWith(QLatin1String("INTEG_"));
}

// A name the engine made up stands for what it is, never for itself.
QString semAutomatico(const QString &nome)
{
    if (nome.startsWith(QLatin1String("RDB$")))
        return QStringLiteral("RDB$*");
    if (nome.startsWith(QLatin1String("INTEG_")))
        return QStringLiteral("INTEG_*");
    return nome;
}

} // namespace

Definicao ler(ConexaoBanco &c)
{
    Definicao r;
    auto t = [](const Linha &l, const char *coluna) { return l.texto(QString::fromLatin1(coluna)).trimmed(); };
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT R.RDB$RELATION_NAME AS T, R.RDB$VIEW_SOURCE AS V, "
             "CASE WHEN R.RDB$VIEW_BLR IS NULL THEN 0 ELSE 1 END AS VISAO FROM RDB$RELATIONS R "
             "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"))) {
        const bool visao = l.inteiro(QStringLiteral("VISAO")) == 1;
        r << Objeto{visao ? QStringLiteral("visão") : QStringLiteral("tabela"), t(l, "T"), normal(t(l, "V"))};
    }
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT RF.RDB$RELATION_NAME AS T, RF.RDB$FIELD_NAME AS C, F.RDB$FIELD_TYPE AS TIPO, "
             "COALESCE(F.RDB$FIELD_SUB_TYPE, 0) AS SUB, F.RDB$FIELD_LENGTH AS TAM, "
             "COALESCE(F.RDB$CHARACTER_LENGTH, 0) AS CAR, COALESCE(F.RDB$FIELD_SCALE, 0) AS ESC, "
             "COALESCE(F.RDB$FIELD_PRECISION, 0) AS PREC, "
             "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS NN, "
             "COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS PADRAO, F.RDB$COMPUTED_SOURCE AS CALC "
             "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
             "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
             "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0")))
        r << Objeto{QStringLiteral("coluna"), t(l, "T") + QLatin1Char('.') + t(l, "C"),
                    QStringLiteral("%1/%2/%3/%4/%5/%6 nn=%7 %8 %9")
                        .arg(t(l, "TIPO"), t(l, "SUB"), t(l, "TAM"), t(l, "CAR"), t(l, "ESC"), t(l, "PREC"),
                             t(l, "NN"), normal(t(l, "PADRAO")), normal(t(l, "CALC")))};
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT I.RDB$INDEX_NAME AS I, I.RDB$RELATION_NAME AS T, COALESCE(I.RDB$UNIQUE_FLAG, 0) AS U, "
             "COALESCE(I.RDB$INDEX_TYPE, 0) AS D, I.RDB$EXPRESSION_SOURCE AS E, "
             "COALESCE(I.RDB$INDEX_INACTIVE, 0) AS INATIVO, "
             "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S2.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S2 "
             "  WHERE S2.RDB$INDEX_NAME = I.RDB$INDEX_NAME ORDER BY S2.RDB$FIELD_POSITION) S) AS CAMPOS "
             "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"))) {
        const QString nome = t(l, "I"), tabela = t(l, "T"), campos = t(l, "CAMPOS");
        r << Objeto{QStringLiteral("índice"),
                    automatico(nome) ? QStringLiteral("de %1 (%2)").arg(tabela, campos) : nome,
                    QStringLiteral("%1 u=%2 d=%3 [%4] %5 %6")
                        .arg(tabela, t(l, "U"), t(l, "D"), campos, normal(t(l, "E")), t(l, "INATIVO"))};
    }
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT RC.RDB$CONSTRAINT_NAME AS K, RC.RDB$CONSTRAINT_TYPE AS TIPO, RC.RDB$RELATION_NAME AS T, "
             "RC.RDB$INDEX_NAME AS I, CASE WHEN RC.RDB$CONSTRAINT_TYPE = 'NOT NULL' THEN (SELECT FIRST 1 "
             "CC.RDB$TRIGGER_NAME FROM RDB$CHECK_CONSTRAINTS CC WHERE CC.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME) "
             "END AS COLUNA FROM RDB$RELATION_CONSTRAINTS RC"))) {
        const QString nome = t(l, "K"), tipo = t(l, "TIPO"), tabela = t(l, "T"), coluna = t(l, "COLUNA");
        r << Objeto{QStringLiteral("restrição"),
                    automatico(nome) ? QStringLiteral("%1 de %2%3").arg(tipo, tabela,
                                                                        coluna.isEmpty() ? QString()
                                                                                         : QLatin1Char('.') + coluna)
                                     : nome,
                    QStringLiteral("%1 %2 %3 %4").arg(tipo, tabela, semAutomatico(t(l, "I")), coluna)};
    }
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT CC.RDB$CONSTRAINT_NAME AS K, RC.RDB$RELATION_NAME AS T, T.RDB$TRIGGER_SOURCE AS F "
             "FROM RDB$CHECK_CONSTRAINTS CC JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME = CC.RDB$TRIGGER_NAME "
             "JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$CONSTRAINT_NAME = CC.RDB$CONSTRAINT_NAME "
             "WHERE T.RDB$TRIGGER_TYPE = 1"))) {
        const QString nome = t(l, "K");
        r << Objeto{QStringLiteral("regra"), automatico(nome) ? QStringLiteral("de ") + t(l, "T") : nome,
                    normal(t(l, "F"))};
    }
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT RDB$TRIGGER_NAME AS G, RDB$RELATION_NAME AS T, RDB$TRIGGER_TYPE AS TIPO, "
             "COALESCE(RDB$TRIGGER_SEQUENCE, 0) AS SEQ, COALESCE(RDB$TRIGGER_INACTIVE, 0) AS INATIVO, "
             "RDB$TRIGGER_SOURCE AS F FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        r << Objeto{QStringLiteral("gatilho"), t(l, "G"),
                    QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(t(l, "T"), t(l, "TIPO"), t(l, "SEQ"), t(l, "INATIVO"), normal(t(l, "F")))};
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT RDB$GENERATOR_NAME AS G FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        r << Objeto{QStringLiteral("gerador"), t(l, "G"), {}};
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT RDB$PROCEDURE_NAME AS P, RDB$PROCEDURE_SOURCE AS F FROM RDB$PROCEDURES "
             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        r << Objeto{QStringLiteral("procedimento"), t(l, "P"), normal(t(l, "F"))};
    std::sort(r.begin(), r.end(), [](const Objeto &a, const Objeto &b) { return a.linha() < b.linha(); });
    return r;
}

Definicao ler(const QString &banco)
{
    ConexaoBanco c(QStringLiteral("DefinicaoBanco"), banco);
    c.conectar();
    Definicao r = ler(c);
    c.desconectar();
    return r;
}

namespace {

// The kinds in the order differences are told, with their article.
struct Tipo {
    const char *nome;
    const char *artigo;
};
constexpr Tipo kTipos[] = {{"tabela", "a"},    {"visão", "a"},  {"coluna", "a"},  {"índice", "o"},       {"restrição", "a"},
                           {"regra", "a"},     {"gatilho", "o"}, {"gerador", "o"}, {"procedimento", "o"}};

int ordem(const QString &tipo)
{
    for (int i = 0; i < int(std::size(kTipos)); ++i)
        if (tipo == QString::fromUtf8(kTipos[i].nome))
            return i;
    return int(std::size(kTipos));
}

QString comArtigo(const QString &tipo, const QString &nome)
{
    const int i = ordem(tipo);
    const QString artigo = i < int(std::size(kTipos)) ? QString::fromLatin1(kTipos[i].artigo) : QStringLiteral("o");
    return QStringLiteral("%1 %2 %3").arg(artigo, tipo, nome);
}

// The table or column an object is on, when that one is itself a
// difference: the object then says nothing more (a missing column's
// NOT NULL constraint, the columns of an extra table).
bool contidoEm(const Diferencas::Item &item, const QSet<QString> &nomes)
{
    if (item.tipo == QLatin1String("coluna"))
        return nomes.contains(item.nome.section(QLatin1Char('.'), 0, 0));
    if (item.tipo == QLatin1String("restrição") && item.nome.contains(QLatin1String(" de ")))
        return nomes.contains(item.nome.section(QStringLiteral(" de "), 1));
    return false;
}

} // namespace

Diferencas comparar(const Definicao &esperada, const Definicao &encontrada)
{
    // The lines one side has more times than the other.
    QHash<QString, int> contagem;
    for (const Objeto &o : encontrada)
        ++contagem[o.linha()];
    QList<Objeto> faltam, sobram;
    for (const Objeto &o : esperada) {
        int &n = contagem[o.linha()];
        if (n > 0)
            --n;
        else
            faltam << o;
    }
    for (const Objeto &o : encontrada) {
        int &n = contagem[o.linha()];
        if (n > 0) {
            --n;
            sobram << o;
        }
    }
    QList<Diferencas::Item> itens;
    for (const Objeto &f : faltam) {
        const auto par = std::find_if(sobram.begin(), sobram.end(),
                                      [&](const Objeto &s) { return s.tipo == f.tipo && s.nome == f.nome; });
        if (par != sobram.end()) {
            itens << Diferencas::Item{f.tipo, f.nome, f.atributos.isEmpty() ? QStringLiteral("-") : f.atributos,
                                      par->atributos.isEmpty() ? QStringLiteral("-") : par->atributos};
            sobram.erase(par);
        } else {
            itens << Diferencas::Item{f.tipo, f.nome, f.atributos.isEmpty() ? QStringLiteral("-") : f.atributos, {}};
        }
    }
    for (const Objeto &s : sobram)
        itens << Diferencas::Item{s.tipo, s.nome, {}, s.atributos.isEmpty() ? QStringLiteral("-") : s.atributos};
    // What a table or a column that is itself a difference holds says no more.
    QSet<QString> nomes;
    for (const Diferencas::Item &i : itens)
        if ((i.tipo == QLatin1String("tabela") || i.tipo == QLatin1String("coluna")) && (i.esperado.isEmpty() || i.encontrado.isEmpty()))
            nomes.insert(i.nome);
    Diferencas d;
    for (const Diferencas::Item &i : itens)
        if (!contidoEm(i, nomes))
            d.itens << i;
    std::stable_sort(d.itens.begin(), d.itens.end(), [](const Diferencas::Item &a, const Diferencas::Item &b) {
        const int oa = ordem(a.tipo), ob = ordem(b.tipo);
        return oa != ob ? oa < ob : a.nome < b.nome;
    });
    return d;
}

QStringList Diferencas::descricoes() const
{
    QStringList r;
    for (const Item &i : itens) {
        if (i.encontrado.isEmpty())
            r << QStringLiteral("falta ") + comArtigo(i.tipo, i.nome);
        else if (i.esperado.isEmpty())
            r << QStringLiteral("tem a mais ") + comArtigo(i.tipo, i.nome);
        else
            r << comArtigo(i.tipo, i.nome) + QStringLiteral(" é diferente");
    }
    return r;
}

QString Diferencas::resumo(int maximo) const
{
    const QStringList d = descricoes();
    QString r = d.mid(0, maximo).join(QStringLiteral("; "));
    if (d.size() > maximo)
        r += QStringLiteral(" e outras %1 diferença(s)").arg(d.size() - maximo);
    return r;
}

QString Diferencas::texto() const
{
    const QStringList d = descricoes();
    QStringList r;
    for (int k = 0; k < itens.size(); ++k) {
        const Item &i = itens.at(k);
        QString l = d.at(k);
        if (!i.esperado.isEmpty())
            l += QStringLiteral("\n  definição: ") + i.esperado;
        if (!i.encontrado.isEmpty())
            l += QStringLiteral("\n  banco: ") + i.encontrado;
        r << l;
    }
    return r.join(QLatin1Char('\n'));
}

QString textoDaDefinicao()
{
    QString r;
    QDir pasta(QStringLiteral(":/definicao"));
    for (const QString &nome : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            throw ErroSistema(QStringLiteral("A definição do banco de dados (%1) não pôde ser lida.").arg(nome));
        r += QStringLiteral("-- %1\n").arg(nome) + QString::fromUtf8(f.readAll()) + QStringLiteral("\nCOMMIT;\n");
    }
    if (r.isEmpty())
        throw ErroSistema(QStringLiteral("A definição do banco de dados não está neste programa."));
    return r;
}

const Definicao &desteSistema()
{
    static std::optional<Definicao> definicao;
    if (!definicao) {
        QTemporaryDir pasta;
        if (!pasta.isValid())
            throw ErroSistema(QStringLiteral("Não foi possível criar uma pasta temporária para conferir a definição "
                                             "do banco de dados: %1")
                                  .arg(pasta.errorString()));
        const QString arquivo = pasta.filePath(QStringLiteral("definicao.fdb"));
        Backup::criarBanco(arquivo, textoDaDefinicao(), {TDM::usuario(), TDM::senha()});
        definicao = ler(arquivo);
    }
    return *definicao;
}

} // namespace DefinicaoBanco
