#pragma once
// The questions asked before a pupil's text would be lost.

#include <string>

namespace Routines {

// «Сохранить изменения в «first.cpp»?»: the file name of filePath, or «Без
// имени» for an untitled document (an empty path).
std::string SaveChangesQuestion(const std::string& filePath);

// «Файл «a.cpp» уже существует. Заменить его?»: the file name of path.
std::string ReplaceFileQuestion(const std::string& path);

// «Заменить программу в «задача 1.cpp» новым шаблоном?»: asked before the
// first save after New writes the template over a file that holds another
// program; the file name of filePath.
std::string ReplaceWithTemplateQuestion(const std::string& filePath);

inline constexpr const char* kSaveKeywordListQuestion = "Сохранить изменения в списке ключевых слов?";

} // namespace Routines
