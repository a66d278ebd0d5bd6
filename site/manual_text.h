// The words of the teachers' handbook (manual_pages.h): its chapters with
// their lessons, and the sentences its pages are written from. In the
// sentences "{t}" stands for the lesson's topic and "{c}" for the chapter's.
#pragma once

#include <vector>

namespace site::manual {

struct Chapter {
    const char* title;
    const char* shortTitle;  // for "{c}"
    std::vector<const char*> lessons;
    const char* program;  // the chapter's classroom program; "{k}" is the lesson's number
};

const std::vector<Chapter>& Chapters();

// Sentences for the pages' paragraphs, goals, preparations, notes,
// exercises and reflections.
const std::vector<const char*>& Explanations();
const std::vector<const char*>& Goals();
const std::vector<const char*>& Preparations();
const std::vector<const char*>& Notes();
const std::vector<const char*>& Exercises();
const std::vector<const char*>& Reflections();

// The steps of a lesson: the step's name, its minutes, what the teacher and
// what the pupils do (several wordings each).
struct Step {
    const char* name;
    int minutes;
    std::vector<const char*> teacher, pupils;
};
const std::vector<Step>& Steps();

// The rows of the assessment table: what is assessed, and the three levels.
struct Criterion {
    const char* what;
    const char* good;
    const char* fair;
    const char* weak;
};
const std::vector<Criterion>& Criteria();

}  // namespace site::manual
