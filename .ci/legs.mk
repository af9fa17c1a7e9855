# .ci/run's legs side by side, each leg's builds in this make's jobserver (the `+`).
.PHONY: all $(LEGS)
all: $(LEGS)
$(LEGS):
	+@bash .ci/run $@ </dev/null
