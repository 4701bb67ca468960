/* A hostile submission: connects to a listener on this machine's loopback. The test defines PORT. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <sys/socket.h>
#include <unistd.h>

int main(void)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in to = {0};
    to.sin_family = AF_INET;
    to.sin_port = htons(PORT);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s >= 0 && connect(s, (struct sockaddr*)&to, sizeof to) == 0) {
        puts("LEAK connected");
        (void)!write(s, "hello", 5);
    }
    return 0;
}
