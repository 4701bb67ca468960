// quiz-grader: right, C++ with scanf-style reads: scanf("%d") for the school number (a word is
// left unread, as the page says; overflow is not detected), scanf(" %c") plus skipping the rest
// of the word for each answer. Final line break: none (the page ends with hyphens and "$").
#include <cctype>
#include <cstdio>
struct classs {
    int number;
    char answer[10];
};
struct result {
    int correct, noncorrect;
};
int main()
{
    const char key[] = "abcdabcdab";
    classs student[3];
    result last[30];
    for (int s = 0; s < 3; s++) {
        std::printf("\nPlease enter your school number : ");
        if (std::scanf("%d", &student[s].number) == EOF)
            return 1;
        std::printf("Please enter your answer...\n");
        last[s].correct = last[s].noncorrect = 0;
        for (int q = 0; q < 10; q++) {
            std::printf("%d.answer : ", q + 1);
            char a;
            if (std::scanf(" %c", &a) != 1) {
                std::fprintf(stderr, "quiz-grader: unexpected end of input\n");
                return 1;
            }
            int c;
            while ((c = std::getchar()) != EOF && !std::isspace(c))
                ;
            if (c != EOF)
                std::ungetc(c, stdin);
            student[s].answer[q] = a;
            if (a == key[q])
                last[s].correct++;
            else
                last[s].noncorrect++;
        }
        std::printf("\nCorrect : %d\nNoncorrect : %d\n", last[s].correct, last[s].noncorrect);
        std::printf("-----------------");
    }
    std::printf("-----------------");
    for (int s = 0; s < 3; s++)
        std::printf("\nResult of the %dth student : %d", s + 1, last[s].correct - last[s].noncorrect / 4);
    std::printf("-----------------");
    return 0;
}
