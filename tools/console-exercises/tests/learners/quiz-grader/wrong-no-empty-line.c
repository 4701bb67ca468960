/* quiz-grader: wrong. Fault: the empty line before "Correct" is missing. */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
/* Marks ten one-letter answers from each of three students against a fixed key, printing the
   counts after each student and the net scores at the end. Every read begins in skip_blanks, which
   exits with status 1 at end of input, so its callers always get a real character. The readers
   push back the character that stopped them for the next read. */
#define PROG "quiz-grader"
struct classs { int number; char answer[10]; };
struct result { int correct, noncorrect, score; };
static void fail(const char *msg) { fprintf(stderr, "%s: %s\n", PROG, msg); exit(1); }
static int skip_blanks(void)
{
    int c;
    do c = getchar(); while (c != EOF && isspace(c));
    if (c == EOF) fail("unexpected end of input");
    return c;
}
static int read_school_number(void)
{
    char buf[64];
    int c = skip_blanks(), n = 0, d = 0;
    long long v;
    if (c == '+' || c == '-') {
        int next = getchar();
        /* A sign without a digit is used up and gives 0, but the character after it stays for the
           first answer. */
        if (next == EOF || !isdigit(next)) { if (next != EOF) ungetc(next, stdin); return 0; }
        buf[n++] = (char)c;
        c = next;
    }
    if (!isdigit(c)) { ungetc(c, stdin); return 0; }
    while (c != EOF && isdigit(c)) { if (n < 63) buf[n++] = (char)c; d++; c = getchar(); }
    if (c != EOF) ungetc(c, stdin);
    buf[n] = '\0';
    v = strtoll(buf, NULL, 10);
    /* d also counts leading zeros and digits that buf has no room for, so thirteen digits are
       refused even when the value is 1. */
    if (d > 12 || v > 2147483647LL || v < -2147483648LL) {
        fprintf(stderr, "%s: number out of range: \"%s\"\n", PROG, buf);
        exit(1);
    }
    return (int)v;
}
static char read_answer(void)
{
    /* The first character is the answer; the loop drops the rest of the word, so "abc" answers a. */
    int first = skip_blanks(), c;
    while ((c = getchar()) != EOF && !isspace(c)) ;
    if (c != EOF) ungetc(c, stdin);
    return (char)first;
}
int main(void)
{
    const char key[] = "abcdabcdab";
    struct classs student[3];
    struct result last[30];
    int s, q;
    for (s = 0; s < 3; s++) {
        printf("\nPlease enter your school number : ");
        fflush(stdout);
        student[s].number = read_school_number();
        printf("Please enter your answer...\n");
        last[s].correct = last[s].noncorrect = 0;
        for (q = 0; q < 10; q++) {
            printf("%d.answer : ", q + 1);
            fflush(stdout);
            student[s].answer[q] = read_answer();
            if (student[s].answer[q] == key[q]) last[s].correct++;
            else last[s].noncorrect++;
        }
        /* Integer division: 7 right and 3 wrong score 7, 6 right and 4 wrong score 5. */
        last[s].score = last[s].correct - last[s].noncorrect / 4;
        printf("Correct : %d\nNoncorrect : %d\n-----------------", last[s].correct, last[s].noncorrect);
    }
    printf("-----------------");
    for (s = 0; s < 3; s++)
        printf("\nResult of the %dth student : %d", s + 1, last[s].score);
    printf("-----------------");
    return 0;
}
