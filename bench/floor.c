/* The floor of every measurement: a process that starts and ends, doing nothing in between. */
int main(void)
{
    return 0;
}
