/*
 * Builds the Russian questions around a bare file name, so that the folder is not shown. An empty
 * path has its own wording in SaveChangesQuestion alone; the other two expect a named file.
 */
#include "core/document/Questions.h"

#include "core/PathRules.h"

namespace Routines {

std::string SaveChangesQuestion(const std::string& filePath)
{
    const std::string name = filePath.empty() ? std::string("Без имени") : ExtractFileName(filePath);
    return "Сохранить изменения в «" + name + "»?";
}

std::string ReplaceFileQuestion(const std::string& path)
{
    return "Файл «" + ExtractFileName(path) + "» уже существует. Заменить его?";
}

std::string ReplaceWithTemplateQuestion(const std::string& filePath)
{
    return "Заменить программу в «" + ExtractFileName(filePath) + "» новым шаблоном?";
}

} // namespace Routines
