// The simulated host grows here.
